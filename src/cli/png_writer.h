#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace quilmark::cli {

// Fills one row of an image: width * 4 bytes of red, green, blue and alpha.
using RgbaRowSource = std::function<void(int row, std::span<std::uint8_t> rgba)>;

// Writes an 8-bit RGBA PNG of width x height pixels (each at least 1) to path, asking for the
// rows top first, one at a time, so that no whole RGBA image is ever held. Throws QuilmarkError
// naming the file.
void WriteRgbaPng(const std::string& path, int width, int height, const RgbaRowSource& fillRow);

}  // namespace quilmark::cli
