/*
 * Draws the visible part of a magnified picture into a caller's pixel buffer, one device row at a
 * time. RenderMagnified drops a surface whose size does not match, then asks a RowPainter for the
 * key of each row. A row whose key equals that of the row above is copied from it; any other is
 * painted from the palette, the backdrop and the outside colour. All positions are worked out in
 * content coordinates, device pixels from the magnified picture's corner, which ties the
 * checkerboard to the picture.
 */
#include "picture/magnified_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "sprite/colour_surface.h"

namespace quilmark {

namespace {

// Holds what stays the same for all rows of one call, with the colours already converted to output
// pixels. It keeps the magnifier by reference and the picture by pointer, so both must outlive it.
class RowPainter {
public:
    RowPainter(const IndexedSurface* picture, const Palette& palette, const Backdrop& backdrop,
               const Magnifier& magnifier, ColourValue outside, const ViewportArea& area)
        : picture_(picture), magnifier_(magnifier), area_(area), outside_(ColourSurface::PixelOf(outside)) {
        for (std::size_t i = 0; i < palette.size(); ++i) colours_[i] = ColourSurface::PixelOf(palette[i]);
        const bool checkerboard = backdrop.Shown == Backdrop::Kind::Checkerboard;
        // A plain colour fills both places, so Paint can alternate between them without asking
        // which kind of backdrop is chosen.
        backdrop_[0] = ColourSurface::PixelOf(checkerboard ? kCheckerLight : backdrop.Colour);
        backdrop_[1] = ColourSurface::PixelOf(checkerboard ? kCheckerDark : backdrop.Colour);
    }

    // The device row y of the viewport. Rows that show the same picture row and the same band of
    // the checkerboard are alike.
    struct RowKey {
        int PictureRow = -1;  // -1: outside the picture
        int Band = 0;
        bool operator==(const RowKey&) const = default;
    };
    // At zoom 3 picture row 2 covers content rows 6 to 8; 6 and 7 lie in band 0 and 8 in band 1,
    // so the row is painted twice. Rows off the picture all get the default key and are therefore
    // alike.
    RowKey KeyOf(int y) const {
        const int contentY = y - magnifier_.OriginY();
        if (contentY < 0 || contentY >= magnifier_.ContentHeight()) return {};
        return {contentY / magnifier_.Zoom(), (contentY / kCheckerSquare) % 2};
    }

    void Paint(const RowKey& key, std::uint32_t* out) const {
        if (key.PictureRow < 0) {
            std::fill_n(out, area_.Width, outside_);
            return;
        }
        const int zoom = magnifier_.Zoom();
        const std::uint8_t* indices = picture_ ? picture_->IndexRow(key.PictureRow) : nullptr;
        const std::uint8_t* painted = picture_ ? picture_->PaintedRow(key.PictureRow) : nullptr;
        // The area's columns: before the picture, on it, after it. `first` is the content column
        // of the area's left edge.
        const int width = area_.Width;
        const int first = area_.Left - magnifier_.OriginX();
        // With the picture's origin at 30, a content width of 40 and an area from 0 to 100, first
        // is -30, before 30 and after 70. The clamps keep 0 <= before <= after <= width even when
        // the picture lies wholly outside the area.
        const int before = std::clamp(-first, 0, width);
        const int after = std::clamp(magnifier_.ContentWidth() - first, before, width);
        std::fill_n(out, before, outside_);
        for (int i = before; i < after;) {
            const int column = (first + i) / zoom;
            // The first square may be cut by the area's edge: at zoom 4 with first = 6, column 1
            // ends at 2 * 4 - 6 = 2, so two device pixels of it are drawn.
            const int squareEnd = std::min((column + 1) * zoom - first, after);
            if (painted != nullptr && painted[column] != 0) {
                std::fill_n(out + i, squareEnd - i, colours_[indices[column]]);
            } else {
                // From `before` on, first + i is not negative, so the division and remainder give
                // a valid index of 0 or 1.
                for (; i < squareEnd; ++i) out[i] = backdrop_[((first + i) / kCheckerSquare + key.Band) % 2];
            }
            i = squareEnd;
        }
        std::fill_n(out + after, width - after, outside_);
    }

private:
    const IndexedSurface* picture_;
    const Magnifier& magnifier_;
    ViewportArea area_;
    std::uint32_t outside_;
    std::array<std::uint32_t, 256> colours_{};
    std::array<std::uint32_t, 2> backdrop_{};
};

}  // namespace

void RenderMagnified(const IndexedSurface* picture, const Palette& palette, const Backdrop& backdrop,
                     const Magnifier& magnifier, ColourValue outside, const ViewportArea& area, std::uint32_t* pixels,
                     std::ptrdiff_t stride) {
    if (area.Width <= 0 || area.Height <= 0) return;
    // A surface of another size than the magnifier's cannot be read row by row safely.
    if (picture != nullptr &&
        (picture->Width() != magnifier.PictureWidth() || picture->Height() != magnifier.PictureHeight())) {
        picture = nullptr;
    }
    const RowPainter painter(picture, palette, backdrop, magnifier, outside, area);
    std::uint32_t* previous = nullptr;
    RowPainter::RowKey previousKey;
    for (int y = 0; y < area.Height; ++y) {
        std::uint32_t* row = pixels + stride * y;
        const RowPainter::RowKey key = painter.KeyOf(area.Top + y);
        // The null test makes the first row be painted: previousKey starts as the key of a row off
        // the picture and could match it with nothing to copy.
        if (previous != nullptr && key == previousKey) {
            std::memcpy(row, previous, sizeof(std::uint32_t) * static_cast<std::size_t>(area.Width));
        } else {
            painter.Paint(key, row);
        }
        previous = row;
        previousKey = key;
    }
}

}  // namespace quilmark
