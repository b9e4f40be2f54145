#pragma once

#include <string>
#include <vector>

#include "archive/dat_format.h"
#include "shared/progress_window.h"
#include "tools/archive_edit.h"

namespace quilmark {

// Drops the entries at these directory indices (each counted once) from the archive at
// archivePath, whose directory was read as openedDirectory; every other entry keeps its name,
// bytes and order. Dropping all leaves an archive of the EndRecord alone. The archive is written
// anew whole or not at all (RewriteArchive). Drives the progress window and closes it at the end.
// Throws QuilmarkError naming the archive and the problem, an index that names no entry before
// anything is written; the archive then stays as it was.
ArchiveEditResult RemoveEntries(const std::string& archivePath, const DatDirectory& openedDirectory,
                                const std::vector<int>& indices, ProgressWindow& progress);

}  // namespace quilmark
