#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "archive/palette.h"

namespace quilmark {

enum class PngColours {
    Indexed,  // 8 bits a pixel, a palette of 256 colours
    Rgba,     // 8 bits each of red, green, blue and alpha
};

struct PngLayout {
    int Width = 0;
    int Height = 0;
    PngColours Colours = PngColours::Rgba;
    Palette PaletteColours{};  // Indexed: the PLTE chunk, in palette order
    // Indexed: the one index a tRNS chunk marks fully transparent; no tRNS chunk when there is none.
    std::optional<std::uint8_t> TransparentIndex;
};

// Fills one row: Width indices, or Width * 4 bytes of red, green, blue and alpha.
using PngRowSource = std::function<void(int row, std::span<std::uint8_t> pixels)>;

// How the image data is compressed: zlib's parameters for an image of that layout. The
// benchmarks encode the same PNG with libspng alone through them.
struct PngCompression {
    bool Unfiltered = false;  // every row without a filter, or the filters libspng chooses
    int WindowBits = 15;
    int MemoryLevel = 8;
    int Level = 6;
    int Strategy = 0;  // zlib's Z_DEFAULT_STRATEGY, Z_FILTERED, ...
};
PngCompression CompressionOf(const PngLayout& layout);

// Writes a PNG of layout.Width x layout.Height pixels (each at least 1) to path through the
// replacing-file routine, asking for the rows top first, one at a time, so that no whole image is
// held. Throws QuilmarkError naming the file; path then keeps what it held before.
void WritePng(const std::string& path, const PngLayout& layout, const PngRowSource& fillRow);

}  // namespace quilmark
