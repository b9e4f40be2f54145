/*
 * Checks how sprite pictures are decoded, encoded, read from entries and painted, with small
 * pictures worked by hand and seeded random ones. Code bytes go through DecodePicture onto a
 * surface, which is then compared as text or pixel by pixel. The encoder is checked by decoding
 * what it made, and ShpEntryReader by putting entry bytes into a real file whose counts, offsets
 * or length can be made wrong. Where there are two paths, codes from memory or from a file and an
 * IndexedSurface or a ColourSurface, the same codes go through both and must agree.
 */
#include <gtest/gtest.h>

#include <random>
#include <unistd.h>

#include "error_message.h"
#include "scratch_folder.h"
#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "sprite_fixtures.h"
#include "sprite/colour_surface.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_encoder.h"
#include "sprite/shp_entry_reader.h"
#include "sprite/shp_format.h"

namespace quilmark {
namespace {

using Codes = std::vector<std::uint8_t>;

using testing::ErrorMessageOf;
using testing::Header;
using testing::SolidPicture;

// Gives one line per row with a space between pixels: the index for a painted pixel, as in "A" for
// 10, and a dot for an unpainted one.
std::string Picture(const IndexedSurface& surface) { return testing::PictureText(surface, " "); }

TEST(DecodePicture, WorkedExample) {
    IndexedSurface surface(4, 2);
    // 05 is a literal of two indices, 0A and 0B, and 00 ends the row. 01 01 skips one column, 04
    // 07 paints two pixels of index 7, and 00 ends the second and last row. That makes nine bytes,
    // so the two EE stay unread.
    const Codes codes = {0x05, 0x0A, 0x0B, 0x00, 0x01, 0x01, 0x04, 0x07, 0x00, 0xEE, 0xEE};
    const DecodeResult result = DecodePicture(Header(1, 3, 0, 0, 3, 1), codes, surface);
    EXPECT_EQ(Picture(surface), "A B . .\n. 7 7 .\n");
    EXPECT_EQ(result.BytesRead, 9u);  // nothing after the closing row end is read
    EXPECT_FALSE(result.CodesRanOut);
}

// Code 0 ends a row and code 1 skips as many columns as the next byte says. An even code n paints
// n / 2 pixels of one index, and a higher odd code takes (n - 1) / 2 indices that follow it.
TEST(DecodePicture, CodeGroups) {
    struct Case {
        const char* what;
        Codes codes;
        int paintedCount;
        int lastColumn;  // column of the rightmost painted pixel, -1 for none
    };
    Codes literal255 = {255};
    literal255.insert(literal255.end(), 127, 9);
    literal255.push_back(0);
    const Case cases[] = {
        {"row end only", {0}, 0, -1},
        {"code 2 paints one pixel", {2, 5, 0}, 1, 0},
        {"code 254 paints 127", {254, 5, 0}, 127, 126},
        {"code 3 takes one index", {3, 5, 0}, 1, 0},
        {"code 255 takes 127 indices", literal255, 127, 126},
        {"skip 0 skips nothing", {1, 0, 2, 5, 0}, 1, 0},
        {"skip 255", {1, 255, 2, 5, 0}, 1, 255},
        {"index 0 is painted", {2, 0, 3, 0, 0}, 2, 1},
    };
    for (const Case& c : cases) {
        // 300 columns leave room for the longest skip: 255 columns followed by a pixel at column
        // 255.
        IndexedSurface surface(300, 1);
        DecodePicture(Header(0, 299, 0, 0, 299, 0), c.codes, surface);
        int painted = 0, last = -1;
        for (int col = 0; col < 300; ++col) {
            // Columns are visited from left to right, so last ends up as the rightmost painted
            // one.
            if (surface.Painted(col, 0)) ++painted, last = col;
        }
        EXPECT_EQ(painted, c.paintedCount) << c.what;
        EXPECT_EQ(last, c.lastColumn) << c.what;
    }
}

TEST(DecodePicture, RowsRestartAtColStart) {
    IndexedSurface surface(5, 3);
    // The first row paints column 2, the lone 0 closes an empty second row, and the third row
    // starts at column 2 again instead of going on from where the first one stopped.
    DecodePicture(Header(2, 4, 2, 0, 4, 2), Codes{2, 1, 0, 0, 4, 3, 0}, surface);
    EXPECT_EQ(Picture(surface), ". . 1 . .\n. . . . .\n. . 3 3 .\n");
}

TEST(DecodePicture, RowStartAfterRowEndReadsNothing) {
    // RowStart 1 lies after RowEnd 0, so there are no rows and not even the first code is read.
    IndexedSurface surface(2, 2);
    const DecodeResult result = DecodePicture(Header(1, 1, 0, 1, 1, 0), Codes{2, 1, 0}, surface);
    EXPECT_EQ(result.BytesRead, 0u);
    EXPECT_EQ(Picture(surface), ". .\n. .\n");
}

TEST(DecodePicture, EndsWhenTheCodesRunOut) {
    struct Case {
        const char* what;
        Codes codes;
        const char* picture;
    };
    // Whatever was complete stays painted. The literal 7 announces three indices and finds two,
    // and both are painted. A code whose second byte is missing paints nothing but still counts as
    // read.
    const Case cases[] = {
        {"no codes at all", {}, ". . .\n"},
        {"literal cut short", {7, 1, 2}, "1 2 .\n"},
        {"run without its index", {2, 1, 4}, "1 . .\n"},
        {"skip without its count", {2, 1, 1}, "1 . .\n"},
        {"row never closed", {2, 1, 2, 2}, "1 2 .\n"},
    };
    for (const Case& c : cases) {
        IndexedSurface surface(3, 1);
        const DecodeResult result = DecodePicture(Header(0, 2, 0, 0, 2, 0), c.codes, surface);
        EXPECT_TRUE(result.CodesRanOut) << c.what;
        EXPECT_EQ(result.BytesRead, c.codes.size()) << c.what;
        EXPECT_EQ(Picture(surface), c.picture) << c.what;
    }
}

TEST(DecodePicture, PixelsOutsideTheSurfaceAreDropped) {
    IndexedSurface surface(3, 2);
    // Starts left of and above the surface; the second run spills over its right edge, then
    // skips run the column far away and back in no way.
    const Codes codes = {4, 1, 0, 4, 2, 6, 3, 1, 255, 1, 255, 254, 4, 0};
    // The rows start at column -1 and row -1. In row 0 the run of 2 covers columns -1 and 0, and
    // the run of 3 covers columns 1 to 3, of which the last is dropped. Two skips of 255 then lead
    // to column 514, where 127 more pixels fall outside.
    DecodePicture(Header(1, 2, -1, -1, 2, 1), codes, surface);
    EXPECT_EQ(Picture(surface), "2 3 3\n. . .\n");
}

TEST(DecodePicture, HugeColumnsAndRowsNeverWrap) {
    IndexedSurface surface(2, 2);
    Codes codes;
    // The skips add 100000 * 255 = 25500000 to a start of 2147483000, which goes beyond the
    // largest 32-bit value. A column counted in 32 bits would overflow here.
    for (int i = 0; i < 100000; ++i) codes.insert(codes.end(), {1, 255});
    codes.insert(codes.end(), {2, 1, 0});
    DecodePicture(Header(1, 1, 2147483000, 0, 1, 0), codes, surface);
    EXPECT_EQ(Picture(surface), ". .\n. .\n");
}

TEST(JudgePicture, Kinds) {
    EXPECT_EQ(JudgePicture(Header(1, 3, 0, 0, 3, 1)), PictureKind::WellFormed);
    EXPECT_EQ(JudgePicture(Header(1, 3, 0, 1, 3, 0)), PictureKind::WellFormed);  // no rows: an empty box
    // A rectangle that starts beyond the last column or row is Empty even when its end lies
    // outside too, so the start is judged before the end.
    EXPECT_EQ(JudgePicture(Header(1, 3, 4, 0, 9, 9)), PictureKind::Empty);
    EXPECT_EQ(JudgePicture(Header(1, 3, 0, 2, 9, 9)), PictureKind::Empty);
    EXPECT_EQ(JudgePicture(Header(1, 3, 0, 0, 4, 1)), PictureKind::FormatErrors);
    EXPECT_EQ(JudgePicture(Header(1, 3, 0, 0, 3, 2)), PictureKind::FormatErrors);
}

TEST(PictureHeader, FieldsRoundTripAndUnusedBytesAreKept) {
    PictureHeader header = Header(-2, 300, -1, 2, 3, 4);
    header.Unused = 0x12345678;
    const auto bytes = EncodePictureHeader(header);
    // Numbers are stored low byte first. -2 is FE FF, and 300 is 0x012C, so its field starts with
    // 2C at byte 2.
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(bytes[2], 0x2C);
    const PictureHeader back = ParsePictureHeader(bytes.data());
    EXPECT_EQ(back.Rows, -2);
    EXPECT_EQ(back.Cols, 300);
    EXPECT_EQ(back.ColStart, -1);
    EXPECT_EQ(back.RowEnd, 4);
    EXPECT_EQ(back.Unused, 0x12345678);
}

// Makes a 43-byte entry: 8 bytes of header, one table record of 8, a picture header of 24 and
// three code bytes. Count and offset are written as given, so a test can state false ones; the
// true values are 1 and 16.
std::vector<std::uint8_t> OnePictureEntry(std::int32_t count, std::int32_t pictureOffset) {
    std::vector<std::uint8_t> entry = {'1', '.', '1', '0'};
    testing::AppendInt32(entry, count);
    testing::AppendInt32(entry, pictureOffset);
    testing::AppendInt32(entry, 0);
    const auto header = EncodePictureHeader(Header(0, 0, 0, 0, 0, 0));
    entry.insert(entry.end(), header.begin(), header.end());
    entry.insert(entry.end(), {2, 7, 0});
    return entry;
}

TEST(ShpEntryReader, RefusesCountsAndTablesThatDoNotFit) {
    // The reader is built and dropped at once, because its constructor is what has to refuse the
    // entry.
    const auto read = [](const std::vector<std::uint8_t>& entry, const std::string& name = "A.SHP") {
        const testing::SpriteEntryFile file(entry);
        ShpEntryReader(file.File(), file.Place(), name);
    };
    EXPECT_NO_THROW(read(OnePictureEntry(1, 16)));
    for (std::int32_t count : {0, -1, 5001, 5}) {  // five table records need 48 bytes of 43
        EXPECT_THROW(read(OnePictureEntry(count, 16)), QuilmarkError) << count;
    }
    EXPECT_THROW(read(std::vector<std::uint8_t>{1, 2, 3}), QuilmarkError);
    // The message must start with the entry's name, so that a user can tell which entry was
    // refused.
    EXPECT_TRUE(ErrorMessageOf([&] { read(OnePictureEntry(0, 16), "TANKS.SHP"); }).starts_with("TANKS.SHP: "));
}

TEST(ShpEntryReader, PicturesOutsideTheEntryHaveInvalidPositions) {
    // The file goes on after the entry; a header or codes read past the entry's end would show.
    for (std::int32_t offset : {-1, -16, 20, 1000, 2147483647}) {
        const testing::SpriteEntryFile file(OnePictureEntry(1, offset));
        const ShpEntryReader entry(file.File(), file.Place(), "A.SHP");
        EXPECT_EQ(entry.Judge(1), PictureJudgement::InvalidPosition) << offset;
        IndexedSurface surface(3, 1);
        EXPECT_EQ(entry.Decode(1, Header(0, 2, 0, 0, 2, 0), surface).BytesRead, 0u) << offset;
        EXPECT_EQ(Picture(surface), ". . .\n") << offset;
    }
    const testing::SpriteEntryFile file(OnePictureEntry(1, 16));
    const ShpEntryReader entry(file.File(), file.Place(), "A.SHP");
    EXPECT_EQ(entry.Judge(1), PictureJudgement::Ok);
    // Pictures are numbered from 1. A number past the count is answered with a judgement and not
    // with an exception.
    EXPECT_EQ(entry.Judge(2), PictureJudgement::InvalidPosition);
    // Codes that do not close their row end at the entry's end, not in the bytes after it.
    IndexedSurface surface(3, 2);
    // The header passed in asks for two rows, while the three stored bytes close only the first.
    // The second must come out as having run out of codes.
    const DecodeResult result = entry.Decode(1, Header(1, 2, 0, 0, 2, 1), surface);
    EXPECT_EQ(result.BytesRead, 3u);
    EXPECT_TRUE(result.CodesRanOut);
    EXPECT_EQ(Picture(surface), "7 . .\n. . .\n");
}

TEST(ShpEntryReader, FileCutShortSinceItWasOpenedIsAnErrorNamingIt) {
    const EncodedPicture picture = SolidPicture(200, 200, 5);
    const testing::SpriteEntryFile file(BuildShpEntry({picture, picture}));
    const ShpEntryReader entry(file.File(), file.Place(), "A.SHP");
    // The header is read while the file is still whole, so the first failure below can only come
    // from reading the codes.
    const std::optional<PictureHeader> second = entry.Header(2);
    ASSERT_TRUE(second.has_value());
    const std::int64_t secondStart = file.Place().Offset + entry.TableEntry(2).PictureOffset;
    const std::string cutShort = file.Path() + ": the file ends inside A.SHP";
    // A picture header is 24 bytes long. Cutting 30 bytes after the picture's start keeps the
    // header and six code bytes, while the later cut at 10 falls inside the header itself.
    ASSERT_EQ(::truncate(file.Path().c_str(), secondStart + 30), 0);
    IndexedSurface surface(200, 200);
    EXPECT_EQ(ErrorMessageOf([&] { entry.Decode(2, *second, surface); }), cutShort);
    ASSERT_EQ(::truncate(file.Path().c_str(), secondStart + 10), 0);
    EXPECT_EQ(ErrorMessageOf([&] { entry.Header(2); }), cutShort);
}

// The codes read from a file through the buffer must give what the same codes in memory give,
// wherever a refill of the buffer falls inside a code group.
TEST(DecodePicture, CodesFromAFileDecodeAsCodesInMemory) {
    const auto expectSameAsInMemory = [](const Codes& codes, const PictureHeader& header, const std::string& what) {
        testing::ScratchFolder folder;
        const InputFile file(folder.Write("CODES", codes));
        IndexedSurface fromMemory(300, 400), fromFile(300, 400);
        const DecodeResult inMemory = DecodePicture(header, codes, fromMemory);
        // The range covers the whole file, so both calls have the same bytes to work with and must
        // also stop at the same place.
        const DecodeResult read = DecodePicture(header, file, CodeRange{0, file.Size()}, fromFile, "CODES");
        EXPECT_EQ(read.BytesRead, inMemory.BytesRead) << what;
        EXPECT_EQ(read.CodesRanOut, inMemory.CodesRanOut) << what;
        EXPECT_EQ(fromFile, fromMemory) << what;
    };
    Codes literal255 = {255};
    for (int i = 0; i < 127; ++i) literal255.push_back(static_cast<std::uint8_t>(i + 1));
    const std::pair<const char*, Codes> groups[] = {
        {"literal of 127", literal255}, {"literal of 2", {5, 8, 9}}, {"run", {254, 6}}, {"skip", {1, 3, 2, 4}}};
    // Each group starts 1 to 129 bytes before the end of the first read, after skips of 0 that
    // move nothing.
    for (const auto& [name, group] : groups) {
        // The longest group is 128 bytes. With 1 before the edge only its code byte is in the
        // first read, and with 129 the whole group fits with a byte to spare, so every split
        // inside each group is met.
        for (std::size_t before = 1; before <= 129; ++before) {
            Codes codes;
            const std::size_t fillerEnd = kFirstCodeRead - before;
            // With an odd filler length, pairs alone would overshoot by one byte and shift the
            // group away from the intended place.
            if (fillerEnd % 2 == 1) codes.push_back(0);  // one row end keeps the skips in pairs
            while (codes.size() < fillerEnd) codes.insert(codes.end(), {1, 0});
            codes.insert(codes.end(), group.begin(), group.end());
            // The pixel after the group shows whether the column is still right. The header asks
            // for three rows, so with an odd filler all are closed, while with an even one the
            // third finds no codes. Both endings are compared.
            codes.insert(codes.end(), {2, 3, 0, 0});
            expectSameAsInMemory(codes, Header(399, 299, 0, 0, 299, 2), std::string(name) + " " + std::to_string(before));
        }
    }
    // Random codes over many refills, and cut off anywhere.
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        Codes codes(3 * kReadBufferSize + random() % kReadBufferSize);
        // Row ends often enough that the rows stay on the surface to the end.
        for (std::uint8_t& b : codes) b = static_cast<std::uint8_t>(random() % 20 == 0 ? 0 : random());
        expectSameAsInMemory(codes, Header(399, 299, -5, -3, 299, 100000), "random " + std::to_string(round));
    }
}

IndexedSurface RandomPicture(std::mt19937& random, int width, int height, int paintedPercent, int colours) {
    IndexedSurface picture(width, height);
    // Percent runs from 0 to 99, so 100 paints every pixel and 0 none.
    std::uniform_int_distribution<int> percent(0, 99), index(0, colours - 1);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (percent(random) < paintedPercent) picture.SetPixel(col, row, static_cast<std::uint8_t>(index(random)));
        }
    }
    return picture;
}

IndexedSurface Decoded(const EncodedPicture& encoded, int width, int height) {
    IndexedSurface surface(width, height);
    // An encoded picture with nothing painted is not well formed, so its surface stays blank,
    // which is just what the original looked like.
    if (JudgePicture(encoded.Header) == PictureKind::WellFormed) DecodePicture(encoded.Header, encoded.Codes, surface);
    return surface;
}

TEST(EncodePicture, RoundTripsPixelForPixel) {
    std::mt19937 random(7);
    struct Case {
        int width, height, paintedPercent, colours;
    };
    // The 300 by 2 case with one colour needs several runs in a row, because one run covers at
    // most 127 pixels. The 600 by 3 case is mostly gaps.
    for (const Case& c : {Case{1, 1, 100, 256}, Case{40, 30, 100, 2}, Case{40, 30, 60, 256}, Case{600, 3, 5, 3},
                          Case{300, 2, 100, 1}, Case{7, 9, 30, 256}}) {
        for (int round = 0; round < 5; ++round) {
            const IndexedSurface picture = RandomPicture(random, c.width, c.height, c.paintedPercent, c.colours);
            const EncodedPicture encoded = EncodePicture(picture);
            EXPECT_EQ(encoded.Header.Cols, c.width - 1);
            EXPECT_EQ(encoded.Header.Rows, c.height - 1);
            ASSERT_EQ(Decoded(encoded, c.width, c.height), picture) << c.width << "x" << c.height;
        }
    }
}

TEST(EncodePicture, DataRectangleIsThePaintedBoundingBox) {
    IndexedSurface picture(10, 8);
    picture.SetPixel(3, 2, 1);
    picture.SetPixel(6, 5, 2);
    const EncodedPicture encoded = EncodePicture(picture);
    // The two pixels at (3, 2) and (6, 5) alone fix the rectangle. The picture's full size is kept
    // apart from it in Cols and Rows, which is why decoding can restore the empty margin.
    EXPECT_EQ(encoded.Header.ColStart, 3);
    EXPECT_EQ(encoded.Header.ColEnd, 6);
    EXPECT_EQ(encoded.Header.RowStart, 2);
    EXPECT_EQ(encoded.Header.RowEnd, 5);
    EXPECT_EQ(Decoded(encoded, 10, 8), picture);
}

TEST(EncodePicture, NothingPaintedGivesAnEmptyPicture) {
    const EncodedPicture encoded = EncodePicture(IndexedSurface(5, 4));
    EXPECT_EQ(JudgePicture(encoded.Header), PictureKind::Empty);
    EXPECT_TRUE(encoded.Codes.empty());
    // Nothing painted is allowed, but a picture without any columns has no last column to store
    // and is refused.
    EXPECT_THROW(EncodePicture(IndexedSurface(0, 4)), QuilmarkError);
}

TEST(BuildShpEntry, TableAndPicturesAreReadBack) {
    IndexedSurface first(3, 2), second(4, 4);
    first.HorizontalLine(0, 3, 1, 9);
    second.SetPixel(3, 3, 200);
    const testing::SpriteEntryFile file(BuildShpEntry({EncodePicture(first), EncodePicture(second)}));
    const ShpEntryReader entry(file.File(), file.Place(), "T.SHP");
    ASSERT_EQ(entry.PictureCount(), 2);
    // The first picture follows the 8-byte header and two table records of 8 bytes each.
    EXPECT_EQ(entry.TableEntry(1).PictureOffset, 24);
    for (int number : {1, 2}) EXPECT_EQ(entry.Judge(number), PictureJudgement::Ok);
    IndexedSurface back(4, 4);
    EXPECT_FALSE(entry.Decode(2, *entry.Header(2), back).CodesRanOut);
    EXPECT_EQ(back, second);
}

// The decoder paints a ColourSurface through its own fast path; it must give what the general
// path gives any other surface, clipping included.
TEST(DecodePicture, ColourSurfaceGetsThePixelsOfAnyOtherSurface) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255), start(-20, 30);
    Palette palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = MakeColour(i, 255 - i, i / 2);
    for (int round = 0; round < 200; ++round) {
        Codes codes(400);
        for (std::uint8_t& b : codes) b = static_cast<std::uint8_t>(byte(random));
        // The starts vary from -20 to 30 in a picture of 31 by 21. Rows are thus clipped on the
        // left and at the top, and a row start above 20 leaves nothing to decode.
        const PictureHeader header = Header(20, 30, start(random), start(random), 30, 20);
        IndexedSurface indexed(31, 21);
        // Zero can stand for unpainted, since painted pixels are opaque and so never zero, not
        // even black ones.
        std::vector<std::uint32_t> pixels(31 * 21, 0);
        ColourSurface colour(pixels.data(), 31, 21, 31, palette);
        const DecodeResult general = DecodePicture(header, codes, indexed);
        const DecodeResult fast = DecodePicture(header, codes, colour);
        EXPECT_EQ(fast.BytesRead, general.BytesRead);
        EXPECT_EQ(fast.CodesRanOut, general.CodesRanOut);
        for (int row = 0; row < 21; ++row) {
            for (int col = 0; col < 31; ++col) {
                const std::uint32_t expected =
                    indexed.Painted(col, row) ? ColourSurface::PixelOf(palette[indexed.Index(col, row)]) : 0;
                ASSERT_EQ(pixels[static_cast<std::size_t>(row * 31 + col)], expected) << round << ": " << col << "," << row;
            }
        }
    }
}

// Lines are written several pixels a step; every start and length must still cover exactly its pixels.
TEST(ColourSurface, HorizontalLinesCoverExactlyTheirPixels) {
    Palette palette{};
    palette[3] = MakeColour(1, 2, 3);
    const std::uint32_t painted = ColourSurface::PixelOf(palette[3]);
    // The starts shift where a line begins within a step of several pixels, and the lengths vary
    // what remains at its end. Starting at -3 and reaching up to column 51 also clips the line at
    // both edges.
    for (int start = -3; start < 12; ++start) {
        for (int length = 0; length <= 40; ++length) {
            // Each row holds 48 pixels, but the surface is only 40 wide. The 8 spare ones reveal a
            // step that writes past the right edge, and the rows above and below reveal a write to
            // the wrong row.
            std::vector<std::uint32_t> pixels(3 * 48, 0);
            ColourSurface surface(pixels.data(), 40, 3, 48, palette);
            surface.HorizontalLine(start, start + length, 1, 3);
            for (int column = 0; column < 48; ++column) {
                const bool inside = column >= std::max(start, 0) && column < std::min(start + length, 40);
                ASSERT_EQ(pixels[48 + static_cast<std::size_t>(column)], inside ? painted : 0u)
                    << start << "+" << length << " at " << column;
                ASSERT_EQ(pixels[static_cast<std::size_t>(column)], 0u);
                ASSERT_EQ(pixels[96 + static_cast<std::size_t>(column)], 0u);
            }
        }
    }
}

TEST(ColourSurface, PaintsPaletteColoursAsOpaquePixelsAndClips) {
    Palette palette{};
    palette[5] = MakeColour(0x11, 0x22, 0x33);
    palette[6] = MakeColour(0xFF, 0, 0);
    std::vector<std::uint32_t> pixels(3 * 2, 0);
    ColourSurface surface(pixels.data(), 3, 2, 3, palette);
    // The end column is not painted, so -5 to 2 leaves columns 0 and 1 after clipping.
    surface.HorizontalLine(-5, 2, 0, 5);
    const std::uint8_t literal[] = {6, 6, 6};
    surface.PaintLiteral(2, 1, literal, 3);
    // Column 3 is one past the last. Without clipping, this pixel would be written just behind the
    // buffer.
    surface.SetPixel(3, 1, 6);
    // A pixel holds alpha, red, green and blue from its highest byte down, so 0x11, 0x22, 0x33
    // becomes 0xFF112233. Of the three literal pixels only the one at column 2 is left.
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0xFF112233, 0xFF112233, 0, 0, 0, 0xFFFF0000}));
}

}  // namespace
}  // namespace quilmark
