#include "viewer/icon_name_table.h"

#include <algorithm>

#include "shared/latin1_text.h"

namespace quilmark {

std::optional<int> FindIconName(const IconNameTable& table, std::string_view stem) {
    const std::string wanted = ComparableName(stem);
    const int last = std::min(table.IconNameCount, static_cast<int>(table.Slots.size()) - 1);
    for (int slot = 1; slot <= last; ++slot) {
        if (ComparableName(table.Slots[static_cast<std::size_t>(slot)].IconKey) == wanted) return slot;
    }
    return std::nullopt;
}

}  // namespace quilmark
