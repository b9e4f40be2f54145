#pragma once

#include <string>
#include <vector>

#include "archive/archive_state.h"
#include "shared/worker_threads.h"
#include "shared/progress_window.h"

namespace quilmark {

struct ExportAllResult {
    int SpriteEntries = 0;
    int FilesWritten = 0;
    int FailedEntries = 0;               // entries that failed, or lost pictures to the limits
    std::vector<std::string> Renamed;    // entries whose stem another entry has, and the folder they got
    std::vector<std::string> Notes;      // pictures without a file by their kind, in entry order
    std::vector<std::string> Failures;   // what went wrong, in entry order
};

// Exports every sprite entry of the open archive as ExportSpriteEntry does, each into
// folder/<stem>/ (made where missing; a link there is refused, not followed), using `threads`
// threads (0: one per core). Stems that collide get distinct folders (DistinctFolderNames). An
// entry that fails does not stop the others. The progress window follows the finished entries.
// Where the system starts fewer threads than asked, the ones it starts do the work; where it
// starts none, the calling thread does. Throws QuilmarkError only when the archive cannot be
// opened or the folder is none.
ExportAllResult ExportAllSprites(const ArchiveState& archive, const std::string& folder, bool rgba,
                                 ProgressWindow& progress, int threads = 0, const ThreadStarter& start = StartThread);

// "<archive>: 2 of 6 sprite entries were not exported whole", for a result with failures.
std::string EntriesNotExportedMessage(const std::string& datPath, const ExportAllResult& result);

}  // namespace quilmark
