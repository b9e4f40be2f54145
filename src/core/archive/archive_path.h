#pragma once

#include <string>

namespace quilmark {

// The path of the archive file datName in folder. The name is matched without regard to letter
// case, so a folder holding "panzer2.dat" gives that file; an exact match wins, and among other
// spellings the first in byte order. When the folder holds none, folder/datName, which names the
// missing file in the message.
std::string ArchivePathInFolder(const std::string& folder, const std::string& datName);

}  // namespace quilmark
