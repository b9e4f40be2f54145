/*
 * Notes which palette indices a picture paints and counts the painted pixels. Each painting call
 * is clipped to the picture first, so that what falls outside adds neither an index nor to the
 * count. Result compares the count with the picture's area.
 */
#include "convert/painted_indices.h"

#include <algorithm>

namespace quilmark {

PaintCensus::PaintCensus(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void PaintCensus::SetPixel(int column, int row, std::uint8_t index) {
    if (column < 0 || column >= width_ || row < 0 || row >= height_) return;
    indices_.set(index);
    ++painted_;
}

void PaintCensus::HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) {
    if (row < 0 || row >= height_) return;
    columnStart = std::max(columnStart, 0);
    columnEnd = std::min(columnEnd, width_);
    if (columnStart >= columnEnd) return;
    indices_.set(index);
    painted_ += columnEnd - columnStart;
}

void PaintCensus::PaintLiteral(int column, int row, const std::uint8_t* indices, int count) {
    if (row < 0 || row >= height_) return;
    const int first = std::max(column, 0);
    const int last = std::min(column + count, width_);
    // Subtracting column keeps the source in step when the left end is cut off: 5 indices from
    // column -2 in a width of 10 read indices[2] to indices[4] and count 3.
    for (int c = first; c < last; ++c) indices_[indices[c - column]] = true;
    painted_ += std::max(last - first, 0);
}

PaintedIndices PaintCensus::Result() const {
    // Widened before multiplying, as the area may not fit an int. An empty picture compares 0 < 0
    // and has nothing unpainted.
    return {indices_, painted_ < std::int64_t{width_} * height_};
}

std::optional<std::uint8_t> HighestUnpaintedIndex(const std::bitset<256>& painted) {
    for (int index = 255; index >= 0; --index) {
        if (!painted.test(static_cast<std::size_t>(index))) return static_cast<std::uint8_t>(index);
    }
    return std::nullopt;
}

}  // namespace quilmark
