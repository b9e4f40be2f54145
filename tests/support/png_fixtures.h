#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/png_reader.h"

namespace quilmark::testing {

// A PNG to be written by libspng for a test: its header, and the image in the PNG's own layout
// (rows of samples at BitDepth, packed below 8 bits, 16-bit samples big-endian).
struct PngFixture {
    int Width = 1;
    int Height = 1;
    int BitDepth = 8;
    int ColourType = 6;  // 0 grey, 2 RGB, 3 indexed, 4 grey and alpha, 6 RGBA
    bool Interlaced = false;
    std::vector<PngPaletteEntry> Palette;            // indexed: PLTE, and tRNS from the alphas below 255
    std::optional<std::vector<std::uint16_t>> TrnsColour;  // grey: one value; RGB: three
    std::vector<std::uint8_t> Image;
};

std::vector<std::uint8_t> PngBytes(const PngFixture& fixture);

// Rows of 8-bit samples packed at bitDepth (1, 2, 4 or 8), each row padded to whole bytes.
std::vector<std::uint8_t> PackedRows(const std::vector<std::uint8_t>& samples, int width, int bitDepth);

// Each 8-bit sample as a 16-bit big-endian one (v becomes v * 257).
std::vector<std::uint8_t> Widened(const std::vector<std::uint8_t>& samples);

// The file with its IHDR claiming another size, its checksum made right again.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height);

}  // namespace quilmark::testing
