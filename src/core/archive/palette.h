#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quilmark {

// A colour value is red + 256 * green + 65536 * blue, each component 0 to 255.
using ColourValue = std::uint32_t;
using Palette = std::array<ColourValue, 256>;

// The first 1024 bytes of a GAME.PAL entry: colour i is blue, green, red, unused at 4 * i.
inline constexpr int kPaletteByteCount = 1024;
using PaletteBytes = std::array<std::uint8_t, kPaletteByteCount>;

constexpr ColourValue MakeColour(int red, int green, int blue) {
    return static_cast<ColourValue>(red + 256 * green + 65536 * blue);
}
constexpr int RedOf(ColourValue colour) { return static_cast<int>(colour % 256); }
constexpr int GreenOf(ColourValue colour) { return static_cast<int>((colour / 256) % 256); }
constexpr int BlueOf(ColourValue colour) { return static_cast<int>(colour / 65536); }

// Six hexadecimal digits RRGGBB in upper case, as the palette table writes colours.
std::string ColourDigits(ColourValue colour);
// The colour of six such digits, in either case; nothing for any other text.
std::optional<ColourValue> ColourFromDigits(std::string_view digits);

// The colours pictures are painted in before any archive palette has been read.
void LoadBuiltinPalette(Palette& palette);
Palette BuiltinPalette();

Palette PaletteFromBytes(const PaletteBytes& bytes);

// The bytes of a GAME.PAL entry for these colours, each unused byte 0.
PaletteBytes EncodePalette(const Palette& palette);

// True for the list text of the palette entry: "GAME.PAL" trimmed and without regard to case.
bool IsPaletteEntryName(std::string_view listText);

// Reads the 1024 palette bytes at paletteOffset of the archive and converts them. Does nothing
// when the archive does not exist or paletteOffset is 0 or negative. Bytes past the file's end
// count as 0. Throws QuilmarkError when the archive exists but cannot be read.
void LoadArchivePalette(const std::string& datPath, std::int32_t paletteOffset, PaletteBytes& paletteBytes,
                        Palette& palette);

}  // namespace quilmark
