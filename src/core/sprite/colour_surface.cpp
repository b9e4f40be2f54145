/*
 * Prepares a surface over pixel rows it does not own, converting each palette entry once so that
 * painting is a table lookup. Negative sizes become 0, which makes the painting methods' bounds
 * checks reject everything.
 */
#include "sprite/colour_surface.h"

#include <algorithm>

namespace quilmark {

ColourSurface::ColourSurface(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stridePixels,
                             const Palette& palette)
    : pixels_(pixels), width_(std::max(width, 0)), height_(std::max(height, 0)), stride_(stridePixels) {
    for (std::size_t i = 0; i < palette.size(); ++i) lookup_[i] = PixelOf(palette[i]);
}

std::uint32_t ColourSurface::PixelOf(ColourValue colour) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(colour)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(colour)) << 8) | static_cast<std::uint32_t>(BlueOf(colour));
}

}  // namespace quilmark
