#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sprite/picture_surface.h"

namespace quilmark {

// The smallest rectangle that holds every painted pixel, bounds included.
struct PaintedBox {
    int ColStart = 0;
    int RowStart = 0;
    int ColEnd = 0;
    int RowEnd = 0;
};

// Palette indices plus a mask of which pixels a code painted: for tests, PNG export and the
// encoder's input.
class IndexedSurface : public PictureSurface {
public:
    IndexedSurface(int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPixel(int column, int row, std::uint8_t index) override;
    void HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) override;
    void PaintLiteral(int column, int row, const std::uint8_t* indices, int count) override;

    bool Painted(int column, int row) const { return painted_[Position(column, row)] != 0; }
    std::uint8_t Index(int column, int row) const { return indices_[Position(column, row)]; }
    // Width() values of one row, 0 or 1 for the mask.
    const std::uint8_t* IndexRow(int row) const { return indices_.data() + Position(0, row); }
    const std::uint8_t* PaintedRow(int row) const { return painted_.data() + Position(0, row); }
    std::uint8_t* IndexRow(int row) { return indices_.data() + Position(0, row); }
    std::uint8_t* PaintedRow(int row) { return painted_.data() + Position(0, row); }

    // Nothing when no pixel is painted.
    std::optional<PaintedBox> PaintedBoundingBox() const;

    bool operator==(const IndexedSurface& other) const {
        return width_ == other.width_ && height_ == other.height_ && indices_ == other.indices_ &&
               painted_ == other.painted_;
    }

private:
    std::size_t Position(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column);
    }
    int width_;
    int height_;
    std::vector<std::uint8_t> indices_;
    std::vector<std::uint8_t> painted_;
};

}  // namespace quilmark
