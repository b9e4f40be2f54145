#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sprite/picture_view.h"

namespace quilmark {

// Fills Text6 with the selected entry's bytes, one character per byte, the whole entry however
// long. A file that cannot be read is reported and leaves Text6 empty.
void ShowTextEntry(PictureView& view);

// An entry's bytes as text: each byte its Latin-1 character, a zero byte as a blank.
std::string TextEntryText(std::span<const std::uint8_t> bytes);

}  // namespace quilmark
