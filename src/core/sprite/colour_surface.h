#pragma once

#include <cstdint>

#include "archive/palette.h"
#include "sprite/picture_surface.h"

namespace quilmark {

// Paints palette indices as 32-bit pixels 0xAARRGGBB (alpha 255) into rows the owner keeps,
// such as an image's scan lines. The palette is turned into pixels once, when the surface is made.
class ColourSurface : public PictureSurface {
public:
    // pixels: height rows of stride 32-bit pixels each, at least width of them in use.
    ColourSurface(std::uint32_t* pixels, int width, int height, std::ptrdiff_t stridePixels, const Palette& palette);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPixel(int column, int row, std::uint8_t index) override;
    void HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) override;
    void PaintLiteral(int column, int row, const std::uint8_t* indices, int count) override;

    static std::uint32_t PixelOf(ColourValue colour);

private:
    std::uint32_t* Row(int row) const { return pixels_ + stride_ * row; }
    std::uint32_t* pixels_;
    int width_;
    int height_;
    std::ptrdiff_t stride_;
    std::uint32_t lookup_[256];
};

}  // namespace quilmark
