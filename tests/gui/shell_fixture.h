#pragma once

#include <functional>
#include <memory>

#include "recording_message_sink.h"
#include "scratch_folder.h"
#include "shared/module1.h"
#include "shell/form1.h"
#include "shell/shell_settings.h"

namespace quilmark::testing {

// A started main window over its own shared state, with a scratch folder as the program's folder
// and the open dialog's start folder, and a recording message sink.
struct Shell {
    ScratchFolder Folder;
    Module1 State;
    RecordingMessageSink Messages;
    std::unique_ptr<gui::Form1> Form;

    // prepare writes what the start-up is to find in the folder (iconlist.csv, archives).
    explicit Shell(const std::function<void(const ScratchFolder&)>& prepare = {}) {
        if (prepare) prepare(Folder);
        Form = std::make_unique<gui::Form1>(State, Messages, Settings());
    }

    gui::ShellSettings Settings() const { return {Folder.Path(), Folder.Path(), {"/"}}; }
};

}  // namespace quilmark::testing
