#pragma once

#include <optional>

#include "archive/archive_state.h"
#include "module1.h"
#include "picture/picture_window_state.h"

namespace quilmark {

// A picture of the series on screen: the sprite entry it comes from and its number there.
struct GridPicture {
    int EntryIndex = 0;
    int Number = 0;

    bool operator==(const GridPicture&) const = default;
};

// The picture that box `box` of the grid shows, when it shows one: the selected list line
// (selectedLine, -1 for none) must be a sprite entry and the series on screen drawn from it, as
// for the icon data window. A palette chart, the pictures left on screen under a text entry or
// another archive, and boxes beyond the series show none.
std::optional<GridPicture> PictureInBox(const Module1& module, int box, int selectedLine);

// The entry as the picture window takes it from the open archive. Throws QuilmarkError naming
// the archive when the index is no entry.
PictureWindowEntry WindowEntryOf(const ArchiveState& archive, int entryIndex);

}  // namespace quilmark
