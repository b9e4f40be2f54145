/*
 * Converts the 256 picture colours between their forms: the built-in RRGGBB table, six-digit text,
 * the four-byte records of a palette entry, and the ColourValue that the rest works with. These
 * forms order the components differently, so each conversion takes a colour apart and puts it
 * together again through MakeColour or RedOf, GreenOf and BlueOf. An archive's palette replaces
 * both the raw bytes and the colours the caller holds, and only after it has been read.
 */
#include "archive/palette.h"

#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/hex_text.h"
#include "shared/latin1_text.h"

namespace quilmark {

namespace {

// The built-in colours as RRGGBB, sixteen to a line.
constexpr std::array<std::uint32_t, 256> kBuiltinRgb = {
    // 0-15
    0x000000, 0xF0F0F0, 0xE0E0E0, 0xD4D4D4, 0xC4C4C4, 0xB8B8B8, 0xA8A8A8, 0x9C9C9C,
    0x909090, 0x808080, 0x747474, 0x646464, 0x585858, 0x484848, 0x3C3C3C, 0x303030,
    // 16-31
    0xF4F49C, 0xE8E488, 0xDCD878, 0xD0CC68, 0xC4BC5C, 0xB8B04C, 0xACA040, 0xA49434,
    0x988428, 0x8C7820, 0x806818, 0x745C10, 0x685008, 0x5C4404, 0x503800, 0x483000,
    // 32-47
    0x6C684C, 0x747050, 0x7C7858, 0x88845C, 0x908C64, 0x9C9868, 0xA4A070, 0xACA874,
    0xB8B47C, 0xC0BC80, 0xCCC888, 0xD4D08C, 0xDCDC94, 0xE8E898, 0xF0F09C, 0xFCFCA4,
    // 48-63
    0xE8F0A0, 0xD8E89C, 0xCCDC98, 0xBCD494, 0xB0C890, 0xA4C08C, 0x9CB888, 0x94AC84,
    0x8CA480, 0x849C7C, 0x7C9074, 0x748870, 0x6C8068, 0x6C785C, 0x6C7454, 0x6C684C,
    // 64-79
    0x685848, 0x604C3C, 0x584030, 0x503428, 0x482C20, 0x442418, 0x443814, 0x4C2C48,
    0x58304C, 0x643450, 0x703850, 0x803C50, 0x843C4C, 0x8C4048, 0x904044, 0x944444,
    // 80-95
    0x9C4C44, 0xA05848, 0xA8604C, 0xB06C50, 0xB47854, 0xBC8458, 0xC08C5C, 0xC89C60,
    0xD0A864, 0x443C10, 0x504414, 0x60501C, 0x6C5824, 0x78642C, 0x887034, 0x947840,
    // 96-111
    0xD0A864, 0xD4B06C, 0xD8BC74, 0xDCC480, 0xE0CC88, 0xE4D494, 0xE8DC9C, 0xECE4A8,
    0xF0ECB4, 0xF8F4C0, 0xFCFCCC, 0xFCF4A4, 0xFCFC80, 0xFCF474, 0xF8E86C, 0xF8E064,
    // 112-127
    0xF8D458, 0xF8C450, 0xF8B848, 0xF8A83C, 0xF89834, 0xF8882C, 0xF87824, 0xF86418,
    0xF85010, 0xF83C08, 0xF03804, 0xE83804, 0xE43404, 0xDC3404, 0xD43004, 0xD03000,
    // 128-143
    0xC82C00, 0xC42C00, 0xBC2C00, 0xB42800, 0xB02800, 0xA02400, 0x8C2000, 0x7C2000,
    0x681C00, 0x581800, 0x481400, 0x441400, 0x401400, 0x501C00, 0x602C04, 0x703C0C,
    // 144-159
    0x804C14, 0x905C20, 0xA0702C, 0xB0843C, 0xBC904C, 0xC89C58, 0xD0A864, 0xD0B074,
    0xD0B884, 0xD4C094, 0xD8C49C, 0xE0C8A8, 0xE4CCB4, 0xECD4C0, 0xF0DCCC, 0xF8E4D8,
    // 160-175
    0xF0D0CC, 0xE4C4C8, 0xDCB8C4, 0xD4B0C4, 0xCCA8C8, 0xC09CC4, 0xB094BC, 0x9C8CB4,
    0x8C84AC, 0x8478A4, 0x787098, 0x706890, 0x686088, 0x605880, 0x584C78, 0x544870,
    // 176-191
    0x544C74, 0x54547C, 0x5C6484, 0x64748C, 0x688094, 0x709098, 0x78A0A0, 0x80A8A4,
    0x8CB0A4, 0x94B8A8, 0x9CC0A8, 0xA4C4AC, 0xACCCB0, 0xBCD4B8, 0xC8DCC0, 0xD8E4CC,
    // 192-207
    0xB4D8C4, 0xACD0C0, 0xA4CCC0, 0x9CC4C0, 0x98BCBC, 0x90B0B8, 0x8CA4B0, 0x849CAC,
    0x7C90A4, 0x7880A0, 0x707898, 0x6C6C94, 0x646C88, 0x5C6C7C, 0x586C70, 0x506464,
    // 208-223
    0x485854, 0x404C48, 0x38443C, 0x303830, 0x384038, 0x404840, 0x485448, 0x505C50,
    0x5C645C, 0x647064, 0x6C786C, 0x788078, 0x808C80, 0x889488, 0x949C94, 0x9CA89C,
    // 224-239
    0xA4B0A4, 0xB0B8B0, 0xBCC4BC, 0xC4CCC4, 0xD0D4D0, 0xD8E0D8, 0xE4E8E4, 0xF0F0F0,
    0xFCFCFC, 0xF0F0F4, 0xE4E4EC, 0xDCDCE4, 0xD0D0E0, 0xC8C8D8, 0xC0C0D0, 0xB4B4C8,
    // 240-255
    0xACACC4, 0xA4A4BC, 0x9C9CB4, 0x9494B0, 0x8C8CA8, 0x8484A0, 0x7C7C98, 0x747494,
    0x6C6C8C, 0x646484, 0x5C5C7C, 0x585878, 0x0C78FC, 0x3028C0, 0x246800, 0xFC7C7C,
};

}  // namespace

// Red lies in the lowest byte of a ColourValue but comes first in the text, so the number cannot
// simply be printed in hexadecimal: 16545804 is red 12, green 120, blue 252 and gives "0C78FC".
std::string ColourDigits(ColourValue colour) {
    const std::uint8_t parts[] = {static_cast<std::uint8_t>(RedOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
                                  static_cast<std::uint8_t>(BlueOf(colour))};
    return HexText(parts, true);
}

std::optional<ColourValue> ColourFromDigits(std::string_view digits) {
    const std::optional<std::vector<std::uint8_t>> parts = BytesFromHex(digits);
    // Valid hexadecimal text of another length is refused too: "0C78" makes two bytes, not three.
    if (!parts || parts->size() != 3) return std::nullopt;
    return MakeColour((*parts)[0], (*parts)[1], (*parts)[2]);
}

// The table keeps red in the high byte and a ColourValue keeps it in the low one, so the entries
// cannot be copied over as they are. Entry 252, 0x0C78FC, splits into 12, 120 and 252 and becomes
// 12 + 256 * 120 + 65536 * 252 = 16545804.
void LoadBuiltinPalette(Palette& palette) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint32_t rgb = kBuiltinRgb[i];
        palette[i] = MakeColour(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                                static_cast<int>(rgb & 0xFF));
    }
}

Palette BuiltinPalette() {
    Palette palette{};
    LoadBuiltinPalette(palette);
    return palette;
}

Palette PaletteFromBytes(const PaletteBytes& bytes) {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Blue is stored first and red third, hence the falling indexes. Colour 1 comes from bytes
        // 4 to 6; byte 7 is not looked at, so whatever it holds is lost in the conversion.
        palette[i] = MakeColour(bytes[4 * i + 2], bytes[4 * i + 1], bytes[4 * i]);
    }
    return palette;
}

// The inverse of PaletteFromBytes for colours whose components are 0 to 255. In the other
// direction, bytes that are decoded and encoded again come back with each fourth byte set to 0,
// since the initialised array is never written there.
PaletteBytes EncodePalette(const Palette& palette) {
    PaletteBytes bytes{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        bytes[4 * i] = static_cast<std::uint8_t>(BlueOf(palette[i]));
        bytes[4 * i + 1] = static_cast<std::uint8_t>(GreenOf(palette[i]));
        bytes[4 * i + 2] = static_cast<std::uint8_t>(RedOf(palette[i]));
    }
    return bytes;
}

bool IsPaletteEntryName(std::string_view listText) { return ComparableName(listText) == "GAME.PAL"; }

void LoadArchivePalette(const std::string& datPath, std::int32_t paletteOffset, PaletteBytes& paletteBytes,
                        Palette& palette) {
    // Offset 0 is where the archive's record count lies, so it can stand for "no palette entry".
    // On this way out the caller's bytes and colours both stay as they were.
    if (paletteOffset <= 0 || !FileExists(datPath)) return;
    const InputFile archive(datPath);
    PaletteBytes bytes{};  // what lies past the end of the file stays 0
    archive.ReadAt(paletteOffset, bytes);
    // The read goes into a local buffer first: if opening or reading throws, neither output has
    // been touched. Setting both together keeps the colours in step with the bytes they came from.
    paletteBytes = bytes;
    palette = PaletteFromBytes(bytes);
}

}  // namespace quilmark
