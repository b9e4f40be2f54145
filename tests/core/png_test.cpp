// PNG files in and out: every kind of PNG read into palette indices, the files that export writes,
// and files built to fail.
#include <gtest/gtest.h>

#include "convert/png_indices.h"
#include "convert/png_reader.h"
#include "convert/png_writer.h"
#include "error_message.h"
#include "png_fixtures.h"
#include "scratch_folder.h"
#include "sprite_fixtures.h"

namespace quilmark {
namespace {

using testing::ErrorMessageOf;
using testing::PngFixture;
using Bytes = std::vector<std::uint8_t>;

// ColourValue keeps red in its low byte, so 0x64A8D0 becomes the PNG entry D0 A8 64. An entry is
// opaque unless the caller gives an alpha.
PngPaletteEntry EntryOf(ColourValue colour, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(RedOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
            static_cast<std::uint8_t>(BlueOf(colour)), alpha};
}

// The entries are all opaque, the transparent index included; a test that needs another alpha sets
// it on the result.
std::vector<PngPaletteEntry> BuiltinEntries(std::size_t count) {
    std::vector<PngPaletteEntry> entries;
    for (std::size_t i = 0; i < count; ++i) entries.push_back(EntryOf(BuiltinPalette()[i]));
    return entries;
}

// Samples from colours as 0xRRGGBBAA, with or without the alpha.
Bytes Samples(const std::vector<std::uint32_t>& pixels, bool rgb, bool alpha) {
    // Appends samples in the order PNG stores them: red, green, blue or one grey, then alpha.
    // 0xD0A86480 gives D0 A8 64 80 with rgb and alpha, and D0 80 with alpha alone.
    Bytes samples;
    for (std::uint32_t pixel : pixels) {
        if (rgb) {
            samples.push_back(static_cast<std::uint8_t>(pixel >> 24));
            samples.push_back(static_cast<std::uint8_t>(pixel >> 16));
            samples.push_back(static_cast<std::uint8_t>(pixel >> 8));
        } else {
            samples.push_back(static_cast<std::uint8_t>(pixel >> 24));  // grey: the red byte
        }
        if (alpha) samples.push_back(static_cast<std::uint8_t>(pixel));
    }
    return samples;
}

// Every kind of PNG is read; the built-in palette's index 255 is the transparent index, and
// D0A864 is the colour of indices 88 (0x58), 96 (0x60) and 150 (0x96).
TEST(ReadPng, EveryKindGivesItsPaletteIndices) {
    // E0 normally has index 2, but the grey cases name it in tRNS, so the third pixel must come
    // out transparent instead.
    const std::vector<std::uint32_t> greys = {0x000000FF, 0xF0F0F0FF, 0xE0E0E0FF, 0x000000FF, 0xF0F0F0FF, 0x808080FF};
    // Alpha decides at 128: F0F0F080 is painted as index 1, while E0E0E07F turns transparent.
    // 909090C8 takes index 8 just as an opaque pixel would.
    const std::vector<std::uint32_t> greysWithAlpha = {0x000000FF, 0xF0F0F080, 0xE0E0E07F,
                                                       0x909090C8, 0x80808000, 0xF0F0F0FF};
    const std::vector<std::uint32_t> colours = {0x000000FF, 0xD0A864FF, 0x0C78FCFF, 0xE0E0E0FF, 0xF0F0F0FF, 0x000000FF};
    const std::vector<std::uint32_t> coloursWithAlpha = {0x000000FF, 0xD0A86480, 0x0C78FC7F,
                                                         0xE0E0E0FF, 0xF0F0F000, 0x000000FF};
    // The same boundary for alpha that sits in the palette: index 2 has 128 and stays 2, index 3
    // has 127 and becomes the transparent index, though the file is otherwise taken by index.
    std::vector<PngPaletteEntry> halfTransparent = BuiltinEntries(4);
    halfTransparent[2].Alpha = 128;
    halfTransparent[3].Alpha = 127;
    std::vector<PngPaletteEntry> ownTransparent = BuiltinEntries(256);
    ownTransparent[255].Alpha = 0;

    // The expected picture is written in hexadecimal, one line per row, with a dot for the
    // transparent index. byIndex tells whether the file's own indices are kept, which needs its
    // palette to agree with the built-in one entry for entry; a shorter palette that equals its
    // start is enough.
    struct Case {
        const char* what;
        PngFixture png;
        const char* indices;
        bool byIndex;
    };
    // Fixture values run: width, height, bit depth, PNG colour type (0 grey, 2 RGB, 3 indexed, 4
    // grey with alpha, 6 RGBA), interlacing, palette, tRNS samples, pixel samples. The shared
    // colour D0A864 tells the two ways of reading apart: by index, 88, 96 and 150 stay 58, 60 and
    // 96, whereas the reordered palette brings the colour of index 96 and gets 58, the lowest
    // index that has it.
    const Case cases[] = {
        {"indexed 8-bit, the palette's own", {3, 2, 8, 3, false, ownTransparent, {}, {0, 96, 255, 88, 150, 1}},
         "0 60 .\n58 96 1\n", true},
        {"indexed 4-bit, the palette's first 16", {3, 2, 4, 3, false, BuiltinEntries(16), {}, testing::PackedRows({0, 1, 15, 14, 2, 3}, 3, 4)},
         "0 1 F\nE 2 3\n", true},
        {"indexed 2-bit, alpha 128 painted, 127 not", {3, 2, 2, 3, false, halfTransparent, {}, testing::PackedRows({3, 2, 1, 0, 3, 2}, 3, 2)},
         ". 2 1\n0 . 2\n", true},
        {"indexed 1-bit, colours of its own", {3, 2, 1, 3, false, {EntryOf(0xF0F0F0), EntryOf(0x64A8D0)}, {}, testing::PackedRows({0, 1, 1, 0, 0, 1}, 3, 1)},
         "1 58 58\n1 1 58\n", false},
        {"indexed 8-bit, the palette reordered", {2, 1, 8, 3, false, {EntryOf(BuiltinPalette()[96]), EntryOf(0)}, {}, {0, 1}},
         "58 0\n", false},
        {"grey 8-bit with a tRNS grey", {3, 2, 8, 0, false, {}, std::vector<std::uint16_t>{0xE0}, Samples(greys, false, false)},
         "0 1 .\n0 1 9\n", false},
        {"grey 16-bit with a tRNS grey", {3, 2, 16, 0, false, {}, std::vector<std::uint16_t>{0xE0E0}, testing::Widened(Samples(greys, false, false))},
         "0 1 .\n0 1 9\n", false},
        {"grey and alpha 8-bit", {3, 2, 8, 4, false, {}, {}, Samples(greysWithAlpha, false, true)}, "0 1 .\n8 . 1\n", false},
        {"grey and alpha 16-bit", {3, 2, 16, 4, false, {}, {}, testing::Widened(Samples(greysWithAlpha, false, true))},
         "0 1 .\n8 . 1\n", false},
        {"RGB 8-bit with a tRNS colour", {3, 2, 8, 2, false, {}, std::vector<std::uint16_t>{0x0C, 0x78, 0xFC}, Samples(colours, true, false)},
         "0 58 .\n2 1 0\n", false},
        {"RGB 16-bit with a tRNS colour", {3, 2, 16, 2, false, {}, std::vector<std::uint16_t>{0x0C0C, 0x7878, 0xFCFC}, testing::Widened(Samples(colours, true, false))},
         "0 58 .\n2 1 0\n", false},
        {"RGBA 8-bit, interlaced", {3, 2, 8, 6, true, {}, {}, Samples(coloursWithAlpha, true, true)}, "0 58 .\n2 . 0\n", false},
        {"RGBA 16-bit", {3, 2, 16, 6, false, {}, {}, testing::Widened(Samples(coloursWithAlpha, true, true))},
         "0 58 .\n2 . 0\n", false},
    };
    const testing::ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Write("picture.png", testing::PngBytes(c.png));
        // A new matcher for each case keeps the cases independent of their order; 255 is the
        // transparent index.
        PaletteMatcher matcher(BuiltinPalette(), 255);
        const PngIndices indices = IndicesOfPng(ReadPng(path, 32768), matcher, ColourMatching::Exact, path);
        EXPECT_EQ(testing::PictureText(indices.Picture, " "), c.indices);
        EXPECT_EQ(indices.ByIndex, c.byIndex);
    }
}

TEST(ReadPng, BrokenAndOversizedFilesAreNamedWithTheirProblem) {
    const testing::ScratchFolder folder;
    const Bytes good = testing::PngBytes({4, 4, 8, 0, false, {}, {}, Bytes(16, 0x80)});
    Bytes badChecksum = good;
    // A PNG ends with the 12-byte IEND chunk, and the 4 bytes before it are the checksum of the
    // image data, so 20 bytes from the end is still data that this checksum covers.
    badChecksum[good.size() - 20] ^= 0x40;  // inside the image data
    // With two palette entries, index 1 is the last valid one. The first pixel uses it, so the
    // error has to name the second pixel.
    Bytes indexBeyond = testing::PngBytes({2, 1, 8, 3, false, BuiltinEntries(2), {}, {1, 5}});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string problem;
    };
    // wide.png exceeds the side limit by one. huge.png keeps both sides within that limit, but
    // 8193 x 8193 is 67125249 pixels, above 67108864 (8192 x 8192), so only the limit on the area
    // can refuse it.
    const Case cases[] = {
        {"empty.png", {}, "is not a PNG file"},
        {"picture.gif", testing::Bytes("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), "is not a PNG file"},
        {"cut.png", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)),
         "the PNG file is damaged: it ends too early"},
        {"checksum.png", badChecksum, "the PNG file is damaged: "},
        {"index.png", indexBeyond, "the PNG file is damaged: pixel (1, 0) has the index 5, beyond its palette of 2 colours"},
        {"wide.png", testing::WithClaimedSize(good, 32769, 1),
         "the picture is 32769 x 1 pixels; a sprite picture has at most 32768 a side"},
        {"huge.png", testing::WithClaimedSize(good, 8193, 8193),
         "the picture is 8193 x 8193 pixels, more than the 67108864 a picture may have"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write(c.name, c.bytes);
        const std::string message = ErrorMessageOf([&] { ReadPng(path, 32768); });
        // Only the start of the message is compared: the path, two characters for the colon and
        // blank, and the problem. That leaves the wording after "damaged: " open for checksum.png.
        EXPECT_EQ(message.substr(0, path.size() + 2 + c.problem.size()), path + ": " + c.problem) << message;
    }
    EXPECT_EQ(ErrorMessageOf([&] { ReadPng(folder.Path(), 32768); }), folder.Path() + " is not a file");
}

// What export writes: all 256 colours in palette order, one fully transparent index or none.
TEST(WritePng, IndexedFilesKeepThePaletteAndOneTransparentIndex) {
    const testing::ScratchFolder folder;
    Palette colours{};
    // Red rises and blue falls with the index, so all 256 colours differ and any change of order
    // shows.
    for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = MakeColour(i, 7, 255 - i);
    const Bytes indices = {3, 200, 255, 0, 7, 200};
    // The writer asks for one row at a time by its number; row 1 copies indices 3 to 5, which are
    // 0, 7 and 200.
    const auto rows = [&](int row, std::span<std::uint8_t> pixels) {
        std::copy_n(indices.begin() + 3 * row, 3, pixels.begin());
    };
    // The second round, without a transparent index, writes over the first round's file, so an
    // alpha of 0 left at index 200 would be noticed.
    for (std::optional<std::uint8_t> transparent : {std::optional<std::uint8_t>(200), std::optional<std::uint8_t>()}) {
        const std::string path = folder.File("out.png");
        WritePng(path, {3, 2, PngColours::Indexed, colours, transparent}, rows);
        const PngPicture png = ReadPng(path, 32768);
        // Stops the test here on a wrong size, because the loop below reads all 256 entries.
        ASSERT_EQ(png.Palette.size(), 256u);
        for (std::size_t i = 0; i < 256; ++i) {
            EXPECT_EQ(png.Palette[i], EntryOf(colours[i], transparent && i == *transparent ? 0 : 255)) << i;
        }
        EXPECT_EQ(png.Pixels, indices);
    }
    // An alpha of 4 is almost transparent, yet the colour samples 1, 2, 3 must come back
    // unchanged.
    WritePng(folder.File("rgba.png"), {1, 1, PngColours::Rgba, {}, {}},
             [](int, std::span<std::uint8_t> pixels) { std::copy_n(Bytes{1, 2, 3, 4}.begin(), 4, pixels.begin()); });
    const PngPicture rgba = ReadPng(folder.File("rgba.png"), 32768);
    EXPECT_FALSE(rgba.Indexed());
    EXPECT_EQ(rgba.Pixels, (Bytes{1, 2, 3, 4}));
}

// Off-palette colours: refused with the first pixels named, or matched to the nearest colour
// (never the transparent index), dithered with the palette's own colours kept.
TEST(IndicesOfPng, ColoursOutsideThePalette) {
    Palette colours{};
    // Every index not set below is black, which leaves greys 100 and 200 as the only lighter
    // colours that may be taken.
    colours.fill(MakeColour(0, 0, 0));
    colours[1] = MakeColour(100, 100, 100);
    colours[2] = MakeColour(200, 200, 200);
    colours[3] = MakeColour(254, 254, 254);  // the transparent index: nearest to white, never taken
    // A duplicate of index 2: grey 200 must still give 2, the lower index.
    colours[4] = colours[2];
    // Grey 0x96 is 150, exactly halfway between 100 and 200. White is nearest to 254, but that is
    // the transparent index, so it has to settle for 200 at index 2.
    const std::vector<std::uint32_t> pixels = {0x646464FF, 0x969696FF, 0xFFFFFFFF, 0xC8C8C8FF,
                                               0x969696FF, 0x969696FF, 0x00000000, 0x969696FF};
    const PngPicture png{4, 2, {}, Samples(pixels, true, true)};
    struct Case {
        ColourMatching matching;
        std::string indices;
        std::int64_t changed;
    };
    // Five pixels change: white and the four of grey 150. Exact colours and the transparent pixel
    // do not count. Nearest resolves the tie at 150 to the lower index 1; dithering turns the
    // second row's 150s into 2 but leaves the exact 100 and 200 alone.
    const Case cases[] = {
        {ColourMatching::Nearest, "1 1 2 2\n1 1 . 1\n", 5},
        {ColourMatching::Dither, "1 1 2 2\n2 2 . 2\n", 5},
    };
    for (const Case& c : cases) {
        PaletteMatcher matcher(colours, 3);
        const PngIndices indices = IndicesOfPng(png, matcher, c.matching, "p.png");
        EXPECT_EQ(testing::PictureText(indices.Picture, " "), c.indices) << ColourMatchingName(c.matching);
        EXPECT_EQ(indices.ChangedPixels, c.changed);
    }
    PaletteMatcher matcher(colours, 3);
    // Pixels are named as (column, row) in reading order, a repeated colour each time it occurs.
    // The transparent pixel (2, 1) is not among them.
    EXPECT_EQ(ErrorMessageOf([&] { IndicesOfPng(png, matcher, ColourMatching::Exact, "p.png"); }),
              "p.png: 5 pixels have colours that the palette does not have: (1, 0) #969696, (2, 0) #FFFFFF, "
              "(0, 1) #969696, (1, 1) #969696, (3, 1) #969696; nearest or dither matching takes the nearest palette "
              "colours instead");
}

}  // namespace
}  // namespace quilmark
