#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quilmark {

struct PngPaletteEntry {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Alpha = 255;  // from the tRNS chunk; opaque where it has no value

    bool operator==(const PngPaletteEntry&) const = default;
};

// A PNG as read: an indexed PNG keeps its indices and its palette; every other kind (grey, RGB,
// with or without alpha, 16 bits included) is converted to 8-bit RGBA with its tRNS colour applied.
struct PngPicture {
    int Width = 0;
    int Height = 0;
    std::vector<PngPaletteEntry> Palette;  // indexed PNGs only, in PLTE order
    std::vector<std::uint8_t> Pixels;      // rows top first: one index, or red, green, blue, alpha

    bool Indexed() const { return !Palette.empty(); }
};

// Reads any valid PNG (any bit depth, interlaced or not) of at most kMaxExportPixels pixels, the
// most a picture may have to be exported, and at most maxSide pixels a side. Memory besides the
// result stays small whatever the file holds.
// Throws QuilmarkError naming the file and the problem: no PNG, damaged, too large, or an index
// beyond the palette.
PngPicture ReadPng(const std::string& path, int maxSide);

}  // namespace quilmark
