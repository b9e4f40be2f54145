#pragma once

#include <string>

#include "archive/dat_format.h"

namespace quilmark {

inline constexpr const char* kFileListName = "shplist.txt";

// Writes the entry list to path: one line per directory record, its list text and a carriage
// return and line feed, the EndRecord's empty line last. Writes nothing, and gives false, when the
// directory holds no record. An existing file is replaced only once the new one is complete.
// Throws QuilmarkError naming the file and the problem; an older file then stays as it was.
bool SaveFileList(const DatDirectory& directory, const std::string& path);

// What the user is told afterwards (written or not); fileName is what the message names.
std::string FileListSavedMessage(const std::string& fileName = kFileListName);

}  // namespace quilmark
