#pragma once

#include "shared/message_sink.h"
#include "module1.h"
#include "shared/progress_window.h"
#include "sprite/main_window_controls.h"
#include "sprite/picture_box_grid.h"

namespace quilmark {

// What the picture view and the entry viewer work on: the shared state, and the parts of the
// windows they drive. The main window builds one and hands it to the handlers.
struct PictureView {
    Module1& Module;
    PictureBoxGrid& Grid;
    MainWindowControls& Controls;
    ProgressWindow& Progress;
    MessageSink& Messages;

    SpriteViewState& Sprite() { return Module.Sprite; }
    ArchiveState& Archive() { return Module.Archive; }
};

}  // namespace quilmark
