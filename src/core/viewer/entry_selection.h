#pragma once

#include <string>

#include "sprite/picture_view.h"

namespace quilmark {

inline constexpr const char* kBoxToolTip = "Doubleclick to display data for this icon.";
inline constexpr const char* kNotShownYetMessage = "This is not a shp image, I haven't got to display this yet... ";

// List1's click on line `line` (its selected index, -1 for none): shows the entry by its kind
// and names it, with its descriptive name, in Frame1's caption.
void List1Click(PictureView& view, int line);

// List1's double-click, which always follows the click on the same line: shows a sprite entry
// again from its first picture; a palette does nothing more; anything else is not shown.
void List1DoubleClick(PictureView& view, int line);

// The caption for a list line: its text, then " - " and its icon name when the table has one.
// Both are Latin-1 bytes.
std::string FrameCaption(const IconNameTable& table, const std::string& listText);

}  // namespace quilmark
