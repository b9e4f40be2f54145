#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quilmark {

struct FolderFile {
    std::string Name;  // as on disk (UTF-8)
    std::int64_t Size = 0;
};

// A name of the folder that is neither a file nor a sub-folder, and so is not listed, and why:
// "it is a FIFO", "it is a link that leads nowhere".
struct LeftOutFile {
    std::string Name;  // as on disk (UTF-8)
    std::string Reason;
};

struct FolderListing {
    std::vector<FolderFile> Files;
    std::vector<LeftOutFile> LeftOut;  // in the same order
};

// The files of a folder as the building dialog lists them: regular files (a link to one counts),
// no sub-folders (nor links to folders) or hidden files (names starting with "."), ordered by name
// without regard to letter case (Latin-1 upper case of the name as an archive would store it, then
// by character code; names equal that way by their bytes). Each with its length at the time of
// listing. FIFOs, sockets, devices and links to them or to nothing are left out and named with
// why. Throws QuilmarkError naming the folder.
FolderListing ListFolderFiles(const std::string& folder);

// The key that order uses.
std::string FolderOrderKey(const std::string& name);

}  // namespace quilmark
