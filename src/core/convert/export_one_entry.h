#pragma once

#include "convert/sprite_export.h"
#include "shared/progress_window.h"
#include "tools/tool_progress.h"

namespace quilmark {

inline constexpr const char* kPictureExportCaption = "Quilmark - Picture Export";

// Exports one sprite entry as ExportSpriteEntry does (job.Folder must exist), with the progress
// window: shown with the caption "Quilmark - Picture Export" and both bars, ProgressBar2 over the
// pictures and ProgressBar1 full while a file is written, the entry and the file in hand in its
// text; closed as a tool's finished run closes it, however the export ends. Never throws for a
// failure of the export: the report says what was written where and names the pictures that got
// no file, or, Failed, what went wrong.
ToolReport ExportEntryWithProgress(const InputFile& archive, const SpritePalette& palette, const SpriteExportJob& job,
                                   ProgressWindow& progress);

}  // namespace quilmark
