#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/quilmark_error.h"

namespace quilmark {

// "<path> is not a file": what every reader says of a FIFO, device, socket or folder given as a
// file; and "<path> is not a folder", of anything else where a folder is wanted.
std::string NotAFileMessage(const std::string& path);
std::string NotAFolderMessage(const std::string& path);

// The four things the program asks of the file system besides reading and writing.

// True when path names an existing regular file (a folder is not a file).
bool FileExists(const std::string& path);

// The file's length in bytes; throws QuilmarkError naming the file when it cannot be read.
std::int64_t FileLength(const std::string& path);

// A failed folder creation carries the system's error number, which the user is shown.
class FolderCreationError : public QuilmarkError {
public:
    FolderCreationError(const std::string& message, int errorNumber)
        : QuilmarkError(message), errorNumber_(errorNumber) {}
    int ErrorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// Creates one folder; succeeds also when it exists already. Throws FolderCreationError.
void CreateFolder(const std::string& path);

// Deletes the file even when it is write-protected; throws QuilmarkError when it stays.
void ForceDeleteFile(const std::string& path);

// Paths

// The folder followed by "/" unless it already ends with one.
std::string WithTrailingSeparator(const std::string& folder);

// What follows the last "/" of a path: the file's name; the whole path when it has no "/".
std::string LastPathPart(const std::string& path);

// The user's home folder, "/" when it cannot be found.
std::string HomeFolder();

// The roots of the mounted volumes, "/" first, each without a trailing separator except "/".
std::vector<std::string> MountedVolumeRoots();

}  // namespace quilmark
