#pragma once

#include <string>

#include "archive/dat_format.h"

namespace quilmark {

// What putting files into an archive or removing entries from it did.
struct ArchiveEditResult {
    DatDirectory Directory;  // the archive's directory now
    int Replaced = 0;
    int Added = 0;
    int Removed = 0;
    std::string Message;  // for the user, naming the archive
};

// The progress window's caption during an edit: "Quilmark - " + action + the archive's file name.
std::string ArchiveEditCaption(const std::string& action, const std::string& archivePath);

// The message at an edit's end: the archive, what was done, and how many entries it holds now.
std::string ArchiveEditMessage(const std::string& archivePath, const std::string& done, const DatDirectory& directory);

// The question before entry index is removed: it names the entry and the archive.
std::string RemoveEntryQuestion(const std::string& archivePath, const DatDirectory& directory, int index);

}  // namespace quilmark
