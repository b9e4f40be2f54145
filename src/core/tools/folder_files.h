#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quilmark {

struct FolderFile {
    std::string Name;  // as on disk (UTF-8)
    std::int64_t Size = 0;
};

// The files of a folder as the building dialog lists them: regular files (a link to one counts),
// no sub-folders or other kinds, no hidden files (names starting with "."), ordered by name without
// regard to letter case (Latin-1 upper case of the name as an archive would store it, then by
// character code; names equal that way by their bytes). Each with its length at the time of listing. Throws QuilmarkError naming the folder.
std::vector<FolderFile> ListFolderFiles(const std::string& folder);

// The key that order uses.
std::string FolderOrderKey(const std::string& name);

}  // namespace quilmark
