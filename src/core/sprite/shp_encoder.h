#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sprite/indexed_surface.h"
#include "sprite/shp_format.h"

namespace quilmark {

struct EncodedPicture {
    PictureHeader Header;
    std::vector<std::uint8_t> Codes;
};

// Codes for a picture of picture.Width() x picture.Height() pixels (each 1 to 32768): the data
// rectangle is the bounding box of the painted pixels, unpainted pixels inside it become skips
// and row ends. A picture with nothing painted comes out as an empty picture (ColStart > Cols).
// DecodePicture of the result paints exactly the painted pixels, with their indices.
EncodedPicture EncodePicture(const IndexedSurface& picture);

// A sprite entry: header, picture table, then each picture's header and codes in order.
std::vector<std::uint8_t> BuildShpEntry(const std::vector<EncodedPicture>& pictures,
                                        std::array<std::uint8_t, 4> tag = {'1', '.', '1', '0'});

}  // namespace quilmark
