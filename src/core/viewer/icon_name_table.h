#pragma once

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

// The first slot from 1 to IconNameCount whose key equals stem, both without surrounding blanks
// and in upper case; nothing when none does.
std::optional<int> FindIconName(const IconNameTable& table, std::string_view stem);

}  // namespace quilmark
