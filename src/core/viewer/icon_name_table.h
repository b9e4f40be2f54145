#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilmark {

inline constexpr int kIconNameSlots = 32000;

struct IconNameSlot {
    std::string IconKey;   // Latin-1 bytes
    std::string IconText;  // Latin-1 bytes
};

// Descriptive names of entries from iconlist.csv: slot n (1 to 32000) is line n of the file.
struct IconNameTable {
    std::vector<IconNameSlot> Slots = std::vector<IconNameSlot>(kIconNameSlots + 1);  // slot 0 unused
    int IconNameCount = 1;  // lookups scan slots 1 to IconNameCount
};

inline constexpr const char* kIconListFileName = "iconlist.csv";

// The longest line of iconlist.csv that names an entry: far more than a caption shows.
inline constexpr std::size_t kMaxIconLineBytes = 4096;

// appFolder + "/iconlist.csv".
std::string IconListPath(const std::string& appFolder);

// Reads iconlist.csv beside the program. A line ends at a carriage return, with or without a line
// feed after it (a lone line feed belongs to the line). Line n fills slot n: the text before its
// first ";" is the key, the rest the text, both without surrounding blanks; a line without ";"
// leaves its slot blank but keeps its number, and so does a line longer than kMaxIconLineBytes,
// whose bytes are passed over unkept, so that memory stays bounded whatever the file holds. Lines
// past 32000 are ignored. Without the file every slot is blank and IconNameCount is 1. Throws
// QuilmarkError naming the file when it exists but cannot be read.
IconNameTable LoadIconNames(const std::string& appFolder);

// The first slot from 1 to IconNameCount whose key equals the stem, both without surrounding
// blanks and without regard to letter case; nothing when none does.
std::optional<int> FindIconName(const IconNameTable& table, std::string_view stem);

}  // namespace quilmark
