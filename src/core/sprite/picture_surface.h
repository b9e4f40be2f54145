#pragma once

#include <cstdint>

namespace quilmark {

// What the decoder paints on: palette indices at (column, row), origin top-left. The decoder
// clips to Width() x Height() before it calls, and every surface clips again, so nothing is
// ever written outside the surface's area.
class PictureSurface {
public:
    virtual ~PictureSurface() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetPixel(int column, int row, std::uint8_t index) = 0;
    // Columns columnStart up to, not including, columnEnd.
    virtual void HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) = 0;
    // A literal group: count pixels from column on. Surfaces may do this faster than pixel by pixel.
    virtual void PaintLiteral(int column, int row, const std::uint8_t* indices, int count) {
        for (int i = 0; i < count; ++i) SetPixel(column + i, row, indices[i]);
    }
};

}  // namespace quilmark
