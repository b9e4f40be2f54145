#pragma once

#include <string_view>

#include "archive/dat_format.h"

namespace quilmark {

enum class EntryKind { Sprite, Palette, Text, Other };

// Decided from an entry's list text alone: its last four characters after trimming, in lower
// case, ".shp", ".pal" or ".txt"; "000DATUP.000" in exactly these capitals is text as well.
EntryKind KindOfEntry(std::string_view listText);

// The icon data window's test of the selected entry: its file name (NULs as blanks, trimmed) ends
// in ".SHP", letter case aside.
bool HasSpriteFileName(const DatEntry& entry);

}  // namespace quilmark
