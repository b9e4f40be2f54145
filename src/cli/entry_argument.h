#pragma once

#include <cstdint>
#include <string>

#include "archive/dat_format.h"
#include "archive/entry_data.h"

namespace quilmark::cli {

// The ENTRY argument of a verb: "#N" for directory index N, otherwise an entry name, compared
// with surrounding blanks removed and without regard to case against each entry's list text and
// its file name (blanks the writer stored as NUL count either way); the first match in directory
// order wins. Returns the directory index; throws QuilmarkError naming the archive.
int FindEntry(const DatDirectory& directory, const std::string& entryArgument, const std::string& archivePath);

// The entry an ENTRY argument names, for the verbs that work on a single entry; its bytes are
// read where they are needed (a sprite entry through ShpEntryReader).
struct ChosenEntry {
    int Index = 0;
    std::string Name;         // the list text as UTF-8
    std::string Description;  // "<archive>: <name>" as messages show it, control characters escaped
    EntryPlace Place;
};

ChosenEntry ChooseEntry(const std::string& archivePath, const DatDirectory& directory, const std::string& entryArgument);

}  // namespace quilmark::cli
