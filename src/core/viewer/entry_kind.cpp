/*
 * Sorts archive entries into kinds by the ending of their names.
 */
#include "viewer/entry_kind.h"

#include <string>

#include "shared/latin1_text.h"

namespace quilmark {

namespace {

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

EntryKind KindOfEntry(std::string_view listText) {
    const std::string trimmed = TrimBlanks(listText);
    // A text of four characters or fewer is compared whole, which also keeps substr within range:
    // "TANK.SHP" gives ".shp", and ".pal" alone still counts as a palette.
    const std::string ending = LowerAscii(trimmed.size() > 4 ? trimmed.substr(trimmed.size() - 4) : trimmed);
    if (ending == ".shp") return EntryKind::Sprite;
    if (ending == ".pal") return EntryKind::Palette;
    if (ending == ".txt" || trimmed == "000DATUP.000") return EntryKind::Text;
    return EntryKind::Other;
}

bool HasSpriteFileName(const DatEntry& entry) { return Latin1UpperText(EntryFileName(entry)).ends_with(".SHP"); }

}  // namespace quilmark
