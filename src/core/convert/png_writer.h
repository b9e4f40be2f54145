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

// The compression window for the image: no larger than its data, which a larger one would not
// compress better, and which small pictures would spend most of their time setting up.
int CompressionWindowBits(const PngLayout& layout);

// Writes a PNG of layout.Width x layout.Height pixels (each at least 1) to path through the
// replacing-file routine, asking for the rows top first, one at a time, so that no whole image is
// held. Throws QuilmarkError naming the file; path then keeps what it held before.
void WritePng(const std::string& path, const PngLayout& layout, const PngRowSource& fillRow);

}  // namespace quilmark
