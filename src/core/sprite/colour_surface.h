#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
    // Defined here so that the decoder can paint without a call per code group.
    void SetPixel(int column, int row, std::uint8_t index) override {
        if (column < 0 || column >= width_ || row < 0 || row >= height_) return;
        Row(row)[column] = lookup_[index];
    }
    void HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) override {
        if (row < 0 || row >= height_) return;
        columnStart = std::max(columnStart, 0);
        columnEnd = std::min(columnEnd, width_);
        if (columnStart >= columnEnd) return;
        FillPixels(Row(row) + columnStart, columnEnd - columnStart, lookup_[index]);
    }
    void PaintLiteral(int column, int row, const std::uint8_t* indices, int count) override {
        if (row < 0 || row >= height_) return;
        const int first = std::max(column, 0);
        const int last = std::min(column + count, width_);
        std::uint32_t* line = Row(row);
        for (int c = first; c < last; ++c) line[c] = lookup_[indices[c - column]];
    }

    static std::uint32_t PixelOf(ColourValue colour);

private:
    std::uint32_t* Row(int row) const { return pixels_ + stride_ * row; }

    // Runs are the bulk of most pictures, so they are written eight pixels a step, the last step
    // ending at the run's end (and overlapping the one before it), which spares a loop for the rest.
    static void FillPixels(std::uint32_t* pixel, int count, std::uint32_t value) {
        if (count < 8) {
            for (int i = 0; i < count; ++i) pixel[i] = value;
            return;
        }
        const std::uint64_t pair = std::uint64_t{value} << 32 | value;
        const auto eight = [pair](std::uint32_t* at) {
            std::memcpy(at, &pair, sizeof pair);
            std::memcpy(at + 2, &pair, sizeof pair);
            std::memcpy(at + 4, &pair, sizeof pair);
            std::memcpy(at + 6, &pair, sizeof pair);
        };
        int done = 0;
        for (; done + 8 <= count; done += 8) eight(pixel + done);
        if (done < count) eight(pixel + count - 8);
    }
    std::uint32_t* pixels_;
    int width_;
    int height_;
    std::ptrdiff_t stride_;
    std::uint32_t lookup_[256];
};

}  // namespace quilmark
