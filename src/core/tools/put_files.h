#pragma once

#include <string>
#include <vector>

#include "archive/dat_format.h"
#include "shared/progress_window.h"
#include "tools/archive_edit.h"

namespace quilmark {

// A file to put into an archive, and the name to store it under (UTF-8); empty for the file's own
// name (the last part of its path).
struct FileToPut {
    std::string Path;
    std::string StoredAs;
};

// Puts each file into the archive at archivePath, whose directory was read as openedDirectory:
// it replaces the entry whose name building would store the same way (trimmed, cut to 13, upper
// case; the first such entry, keeping its name field and place), or becomes a new entry at the
// place building's order gives it. Every other entry keeps its name, bytes and order. Building's
// name rules and limits are checked for all files before anything is written, and the archive is
// written anew whole or not at all (RewriteArchive). Drives the progress window and closes it at
// the end. Throws QuilmarkError naming the file and the problem; the archive then stays as it was.
ArchiveEditResult PutFiles(const std::string& archivePath, const DatDirectory& openedDirectory,
                           const std::vector<FileToPut>& files, ProgressWindow& progress);

}  // namespace quilmark
