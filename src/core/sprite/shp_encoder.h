#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sprite/indexed_surface.h"
#include "sprite/shp_format.h"

namespace quilmark {

struct EncodedPicture {
    PictureHeader Header;
    std::vector<std::uint8_t> Codes;
    std::int32_t SecondOffset = 0;  // the picture's second value in the picture table
};

// Each side of a picture the encoder takes: the 16-bit Rows and Cols hold at most 32767.
inline constexpr int kMaxPictureSide = 32768;

// Codes for a picture of picture.Width() x picture.Height() pixels (each 1 to kMaxPictureSide):
// the data rectangle is the bounding box of the painted pixels, unpainted pixels inside it become
// skips and row ends. A picture with nothing painted comes out as an empty picture (ColStart > Cols).
// DecodePicture of the result paints exactly the painted pixels, with their indices, and no
// shorter codes would: each row takes the fewest bytes the code groups allow.
EncodedPicture EncodePicture(const IndexedSurface& picture);

// The header of a picture of width x height pixels that has nothing painted: ColStart is beyond
// Cols, so no code is read.
PictureHeader EmptyPictureHeader(int width, int height);

// The codes of rows header.RowStart to header.RowEnd, each from header.ColStart on, for a data
// rectangle that the caller chose (it may reach beyond the picture; rows outside it are row ends).
// Painted pixels outside the rectangle are not encoded. Nothing when the codes would take more
// than maxBytes.
std::optional<std::vector<std::uint8_t>> EncodeCodes(const IndexedSurface& picture, const PictureHeader& header,
                                                     std::size_t maxBytes);

inline constexpr std::array<std::uint8_t, 4> kDefaultShpTag = {'1', '.', '1', '0'};

// A sprite entry's ShpHeader for pictureCount pictures, followed by room for their picture table
// (all zero until SetShpTableEntry fills it).
std::vector<std::uint8_t> BlankShpEntryHead(std::size_t pictureCount, std::array<std::uint8_t, 4> tag);
// Writes record `index` (from 0) of the picture table in a head that BlankShpEntryHead made.
void SetShpTableEntry(std::vector<std::uint8_t>& head, std::size_t index, const ShpTableEntry& entry);

// A sprite entry: header, picture table, then each picture's header and codes in order.
std::vector<std::uint8_t> BuildShpEntry(const std::vector<EncodedPicture>& pictures,
                                        std::array<std::uint8_t, 4> tag = kDefaultShpTag);

}  // namespace quilmark
