#pragma once

#include <string>
#include <string_view>

namespace quilmark {

// Where the file system offers no unnamed temporary file, and for the moment between naming one
// and renaming it into place, Quilmark writes a hidden file ".quilmark-<process id>-<number>.tmp"
// beside its target. The leading "." keeps it out of the folder listings that building packs.

// A name of that pattern in folder (which is empty or ends with "/") for this process, not yet
// used by it.
std::string NewTemporaryPath(const std::string& folder);

// The process id in a name of that pattern; 0 when the name does not follow it.
long TemporaryFileOwner(std::string_view fileName);

// Removes the temporary files that killed runs left in folder: regular files of that pattern
// (never links or anything else) whose process no longer runs. A run that still works in the same
// folder keeps its file. Gives how many were removed; what cannot be removed stays, silently, since
// this is tidying, not the job itself.
int RemoveStaleTemporaryFiles(const std::string& folder);

// RemoveStaleTemporaryFiles the first time this process writes into folder, so that whatever
// writes files (exports, imports, reports, edits) tidies up after killed runs too, at the cost of
// one look at each folder per run.
void RemoveStaleTemporaryFilesOnce(const std::string& folder);

}  // namespace quilmark
