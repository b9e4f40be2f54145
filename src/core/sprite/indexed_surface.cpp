/*
 * Keeps a picture as palette indices with a parallel mask of painted pixels. The three painting
 * methods clip to the surface and update both arrays together, because index 0 can be a painted
 * colour as well as the initial value. PaintedBoundingBox reads only the mask.
 */
#include "sprite/indexed_surface.h"

#include <algorithm>
#include <iterator>

namespace quilmark {

// The vectors are sized from the clamped members, which works because width_ and height_ are
// declared, and so initialised, before them.
IndexedSurface::IndexedSurface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      indices_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0),
      painted_(indices_.size(), 0) {}

void IndexedSurface::SetPixel(int column, int row, std::uint8_t index) {
    if (column < 0 || column >= width_ || row < 0 || row >= height_) return;
    indices_[Position(column, row)] = index;
    painted_[Position(column, row)] = 1;
}

// columnEnd is exclusive: columns 2 to 5 paint 2, 3 and 4.
void IndexedSurface::HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) {
    if (row < 0 || row >= height_) return;
    columnStart = std::max(columnStart, 0);
    columnEnd = std::min(columnEnd, width_);
    if (columnStart >= columnEnd) return;
    const std::size_t first = Position(columnStart, row);
    const auto count = static_cast<std::size_t>(columnEnd - columnStart);
    std::fill_n(indices_.begin() + static_cast<std::ptrdiff_t>(first), count, index);
    std::fill_n(painted_.begin() + static_cast<std::ptrdiff_t>(first), count, std::uint8_t{1});
}

void IndexedSurface::PaintLiteral(int column, int row, const std::uint8_t* indices, int count) {
    if (row < 0 || row >= height_) return;
    const int first = std::max(column, 0);
    const int last = std::min(column + count, width_);
    if (first >= last) return;
    const auto at = static_cast<std::ptrdiff_t>(Position(first, row));
    const auto length = static_cast<std::size_t>(last - first);
    // Clipping on the left also skips source values: with column -3 and count 10, copying starts
    // at indices + 3 and writes 7 pixels from column 0, if the surface is that wide.
    std::copy_n(indices + (first - column), length, indices_.begin() + at);
    std::fill_n(painted_.begin() + at, length, std::uint8_t{1});
}

std::optional<PaintedBox> IndexedSurface::PaintedBoundingBox() const {
    std::optional<PaintedBox> box;
    for (int row = 0; row < height_; ++row) {
        const std::uint8_t* painted = PaintedRow(row);
        // The search looks for exactly 1, so code that writes through PaintedRow has to store 1
        // for a painted pixel.
        const std::uint8_t* first = std::find(painted, painted + width_, std::uint8_t{1});
        if (first == painted + width_) continue;
        // Searches backwards from the row's end. base() points one past the last painted pixel,
        // hence the - 1: with columns 2 and 5 painted, base is at 6 and last is 5.
        const int last = static_cast<int>(std::find(std::make_reverse_iterator(painted + width_),
                                                    std::make_reverse_iterator(painted), std::uint8_t{1})
                                              .base() - painted) - 1;
        const int column = static_cast<int>(first - painted);
        // Rows are visited from the top, so the first painted row fixes RowStart for good and each
        // later one simply replaces RowEnd.
        if (!box) box = PaintedBox{column, row, last, row};
        box->ColStart = std::min(box->ColStart, column);
        box->ColEnd = std::max(box->ColEnd, last);
        box->RowEnd = row;
    }
    return box;
}

}  // namespace quilmark
