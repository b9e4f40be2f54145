#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_state.h"
#include "sprite/sprite_view_state.h"
#include "viewer/icon_name_table.h"

namespace quilmark {

struct ProgramState {
    std::string AppFolder;  // the program file's folder, without a trailing separator
    std::int16_t UnitsPerPixelX = 15;
    std::int16_t UnitsPerPixelY = 15;
    quilmark::IconNameTable IconNameTable;
};

// Everything more than one window needs, for the whole run. Owned by whoever runs the program
// and handed to the windows by reference.
struct Module1 {
    ArchiveState Archive;
    ProgramState Program;
    SpriteViewState Sprite;
};

// Opens the archive at datPath into module.Archive (OpenArchive of ArchiveState) and then drops
// the picture table read from the archive open before. On a failure nothing changes.
void OpenArchive(Module1& module, const std::string& datPath, const DirectoryRecordCallback& onRecord = {});

}  // namespace quilmark
