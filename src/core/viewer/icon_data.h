#pragma once

#include <cstdint>
#include <string>

#include "sprite/picture_view.h"
#include "sprite/sprite_view_state.h"

namespace quilmark {

// A double-click on box `box` of the grid: when the list's selected line (selectedLine, -1 for
// none) is a sprite entry, shows the box's picture header values in the progress window.
// Anything else does nothing.
void ShowIconData(PictureView& view, int box, int selectedLine);

// "Icon-data for picture number:  3, on this screen."
std::string IconDataCaption(int box);

// The eleven lines, joined by lone carriage returns, with the labels in one 30-character column.
std::string IconDataText(const IconDataRecord& record, std::int64_t pictureNumber, std::int64_t entryOffset);

}  // namespace quilmark
