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

void ColourSurface::SetPixel(int column, int row, std::uint8_t index) {
    if (column < 0 || column >= width_ || row < 0 || row >= height_) return;
    Row(row)[column] = lookup_[index];
}

void ColourSurface::HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) {
    if (row < 0 || row >= height_) return;
    columnStart = std::max(columnStart, 0);
    columnEnd = std::min(columnEnd, width_);
    if (columnStart >= columnEnd) return;
    std::fill(Row(row) + columnStart, Row(row) + columnEnd, lookup_[index]);
}

void ColourSurface::PaintLiteral(int column, int row, const std::uint8_t* indices, int count) {
    if (row < 0 || row >= height_) return;
    const int first = std::max(column, 0);
    const int last = std::min(column + count, width_);
    std::uint32_t* line = Row(row);
    for (int c = first; c < last; ++c) line[c] = lookup_[indices[c - column]];
}

}  // namespace quilmark
