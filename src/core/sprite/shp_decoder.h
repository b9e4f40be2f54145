#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sprite/picture_surface.h"
#include "sprite/shp_format.h"

namespace quilmark {

struct DecodeResult {
    std::size_t BytesRead = 0;  // code bytes taken
    bool CodesRanOut = false;   // the codes ended before the row after RowEnd was reached
};

// Paints one picture's codes (code byte meanings: 0 row end, 1 skip n, odd literal group of
// (c - 1) / 2 indices, even run of c / 2 pixels of one index) from row RowStart and column
// ColStart on. codes holds the bytes from the picture's first code byte to its entry's end;
// when they run out the picture ends with what was painted. Rows above RowEnd are never
// reached, and pixels outside the surface are dropped.
DecodeResult DecodePicture(const PictureHeader& header, std::span<const std::uint8_t> codes, PictureSurface& surface);

}  // namespace quilmark
