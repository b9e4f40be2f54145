#pragma once

#include <cstdint>

#include "sprite/shp_format.h"

namespace quilmark {

// The most pixels one picture may have to be exported as an image file: 2^26 (64 Mi, 8192 x 8192).
// Its size fields alone let a crafted header of 24 bytes claim 32768 x 32768 pixels, which would
// cost gigabytes and a minute per picture; no picture the game shows comes near this limit.
inline constexpr std::int64_t kMaxExportPixels = std::int64_t{1} << 26;

// (Cols + 1) x (Rows + 1), or 0 when either side is below 1 pixel.
inline std::int64_t PicturePixels(const PictureHeader& header) {
    const std::int64_t width = std::int64_t{header.Cols} + 1;
    const std::int64_t height = std::int64_t{header.Rows} + 1;
    return width < 1 || height < 1 ? 0 : width * height;
}

}  // namespace quilmark
