// Export then import: encoder-made entries come back byte for byte, entries made elsewhere with the
// same pixels, header fields and uninterpreted values.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "archive/dat_writer.h"
#include "convert/export_names.h"
#include "convert/sprite_export.h"
#include "convert/sprite_import.h"
#include "recording_progress_window.h"
#include "scratch_folder.h"
#include "shared/latin1_text.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_format.h"
#include "sprite_fixtures.h"
#include "tools/demo_archive.h"
#include "viewer/entry_kind.h"

namespace quilmark {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The encoded palette has a type of its own, so it is copied into a plain byte vector that can
// stand as an archive member beside the sprite.
Bytes PaletteEntry(const Palette& colours) {
    const PaletteBytes bytes = EncodePalette(colours);
    return {bytes.begin(), bytes.end()};
}

// No colour twice, so that even RGBA files give every index back.
Palette DistinctColours() {
    Palette colours{};
    // Red is the index itself, so no two entries can be equal whatever green and blue are. Index
    // 100 gives red 100, green 155 and blue 700 % 256 = 188.
    for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = MakeColour(i, 255 - i, (i * 7) % 256);
    return colours;
}

// Writes an archive of the palette and the entry, exports the entry and imports its manifest.
Bytes ExportedAndImported(const Bytes& entry, const Palette& colours, bool rgba) {
    const testing::ScratchFolder folder;
    // The palette is the first member and the sprite the second. The 1 given to PlaceOfEntry below
    // relies on this order.
    const std::string archivePath =
        folder.Write("PANZER2.DAT", BuildArchiveBytes({{"GAME.PAL", PaletteEntry(colours)}, {"SPRITE.SHP", entry}}));
    ArchiveState archive;
    OpenArchive(archive, archivePath);
    const InputFile file(archivePath);
    const SpriteExportJob job{PlaceOfEntry(archive.DatDirectory, 1, archivePath), "SPRITE.SHP", "SPRITE.SHP",
                              folder.Path(), "SPRITE", rgba};
    const SpriteExportResult exported = ExportSpriteEntry(file, PaletteOf(archive), job);
    // An ASSERT would not compile here, because it returns without a value. A failed export is
    // therefore only recorded, and the import still runs.
    EXPECT_EQ(exported.Failures(), 0);
    testing::RecordingProgressWindow progress;
    ImportSprite(exported.ManifestPath, folder.File("BACK.SHP"), ColourMatching::Exact, progress);
    return testing::ReadAll(folder.File("BACK.SHP"));
}

// Encoder-made pictures of random sizes, densities and indices, with random values in the places
// the format does not interpret. Some entries paint all 256 indices, one picture even paints them
// all beside unpainted pixels.
Bytes RandomEntry(unsigned seed) {
    std::mt19937 random(seed);
    // Seeds divisible by 3 may use all 256 indices, the others a small set of 1 to 40.
    const int indexCount = seed % 3 == 0 ? 256 : 1 + static_cast<int>(random() % 40);
    // Gives 0 to range - 1, so range must be above zero. Taking the remainder of the raw
    // generator, rather than a standard distribution, keeps the numbers of a seed the same with
    // every standard library.
    const auto pick = [&](int range) { return static_cast<int>(random() % static_cast<unsigned>(range)); };
    std::vector<EncodedPicture> pictures;
    const int count = 1 + pick(6);
    for (int p = 0; p < count; ++p) {
        const int width = 1 + pick(40);
        const int height = 1 + pick(30);
        // Runs from 0 to 100 and is compared with a number from 0 to 99 below: 0 paints nothing
        // and 100 paints every pixel.
        const int density = pick(101);
        IndexedSurface picture(width, height);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                if (pick(100) < density) picture.SetPixel(column, row, static_cast<std::uint8_t>(pick(indexCount)));
            }
        }
        // The 17 by 17 picture has 289 pixels. Indices 0 to 254 fill the first 15 rows and 255
        // lands at column 0 of row 15, which leaves 33 pixels unpainted.
        if (seed % 5 == 0 && p == 0) {
            picture = IndexedSurface(17, 17);
            for (int index = 0; index < 256; ++index) picture.SetPixel(index % 17, index / 17, static_cast<std::uint8_t>(index));
        }
        EncodedPicture encoded = EncodePicture(picture);
        encoded.Header.Unused = static_cast<std::int32_t>(random());
        encoded.SecondOffset = static_cast<std::int32_t>(random());
        pictures.push_back(std::move(encoded));
    }
    // A zero and 0xFF are among these four bytes, values that would not survive being handled as a
    // C string or as UTF-8.
    return BuildShpEntry(pictures, {static_cast<std::uint8_t>(seed), 'R', 0, 0xFF});
}

// Entry is a function, so the bytes are made when the test runs and not while the cases are being
// listed.
struct RoundTripCase {
    std::string Name;
    std::function<Bytes()> Entry;
    Palette Colours;
    bool Rgba = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures in
// place of the object's raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.Name << (c.Rgba ? " --rgba" : ""); }

std::vector<RoundTripCase> RoundTripCases() {
    const Palette builtin = BuiltinPalette();
    std::vector<RoundTripCase> cases;
    for (bool rgba : {false, true}) {
        for (const ArchiveMember& member : DemoArchiveMembers()) {
            if (KindOfEntry(member.Name) != EntryKind::Sprite) continue;
            // The bytes are captured by copy, since the case outlives the loop's reference to the
            // member.
            cases.push_back({member.Name, [bytes = member.Bytes] { return bytes; }, builtin, rgba});
        }
        for (unsigned seed = 1; seed <= 20; ++seed) {
            // Random entries may use every index, so they need a palette without repeated colours.
            // An RGBA file holds only colours, and two indices of one colour could not be told
            // apart.
            cases.push_back({"random " + std::to_string(seed), [seed] { return RandomEntry(seed); }, DistinctColours(), rgba});
        }
    }
    return cases;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, ExportThenImportGivesTheEntryBack) {
    const Bytes entry = GetParam().Entry();
    EXPECT_EQ(ExportedAndImported(entry, GetParam().Colours, GetParam().Rgba), entry);
}

// GoogleTest allows only letters, digits and underscores in these names and wants each one unique.
// "random 7" with RGBA becomes "random_7_rgba"; names that differ only in punctuation would
// collide.
INSTANTIATE_TEST_SUITE_P(EncoderMadeEntries, RoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             std::string name = info.param.Name + (info.param.Rgba ? "_rgba" : "");
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Holds what must survive the trip for entries made elsewhere. The picture's offset and code bytes
// are left out, because a new encoding may change both.
struct DecodedPicture {
    PictureHeader Header;
    std::int32_t SecondOffset = 0;
    std::string Pixels;

    bool operator==(const DecodedPicture& other) const {
        // Comparing the encoded headers covers every stored field at once, the Unused value
        // included.
        return EncodePictureHeader(Header) == EncodePictureHeader(other.Header) && SecondOffset == other.SecondOffset &&
               Pixels == other.Pixels;
    }
};

std::vector<DecodedPicture> Decoded(const Bytes& entry) {
    std::vector<DecodedPicture> pictures;
    const std::int32_t count = ParseShpHeader(entry.data()).PictureCount;
    for (std::int32_t i = 0; i < count; ++i) {
        const ShpTableEntry table = ParseShpTableEntry(entry.data() + kShpHeaderSize + i * kShpTableEntrySize);
        DecodedPicture picture;
        picture.Header = ParsePictureHeader(entry.data() + table.PictureOffset);
        picture.SecondOffset = table.SecondOffset;
        // Other kinds of picture keep an empty Pixels text, so for them only the header and the
        // second offset are compared.
        if (JudgePicture(picture.Header) == PictureKind::WellFormed) {
            // Cols and Rows hold the last column and row, not counts, hence the added 1.
            IndexedSurface surface(picture.Header.Cols + 1, picture.Header.Rows + 1);
            // The span reaches to the end of the entry, as no code length is stored. The decoder
            // stops by itself after the last row end.
            const auto codes = std::span<const std::uint8_t>(entry).subspan(table.PictureOffset + kPictureHeaderSize);
            EXPECT_FALSE(DecodePicture(picture.Header, codes, surface).CodesRanOut);
            picture.Pixels = testing::PictureText(surface);
        }
        pictures.push_back(picture);
    }
    return pictures;
}

// Codes no encoder of ours writes, a table out of order with a picture twice, values in the unused
// places, bytes between and after the pictures.
TEST(RoundTripFromElsewhere, PixelsHeaderFieldsAndUnusedValuesComeBack) {
    using testing::Header;
    // Pictures are gathered apart from the table, because the table comes first in the entry but
    // needs their offsets.
    Bytes pictures;
    const auto add = [&](PictureHeader header, std::int32_t unused, const Bytes& codes) {
        header.Unused = unused;
        // Must be taken before the bytes are appended. The header and five table records fill 48
        // bytes, so the first picture starts at 48. The 5 must match the number of records written
        // below.
        const auto offset = static_cast<std::int32_t>(kShpHeaderSize + 5 * kShpTableEntrySize + pictures.size());
        const auto bytes = EncodePictureHeader(header);
        pictures.insert(pictures.end(), bytes.begin(), bytes.end());
        pictures.insert(pictures.end(), codes.begin(), codes.end());
        return offset;
    };
    const std::int32_t loose = add(Header(4, 9, -2, -1, 9, 5), -559038737,
                                   {0x00,                                           // row -1, outside
                                    0x07, 0x05, 0x05, 0x05, 0x01, 0x00, 0x02, 0x09, 0x00,  // a literal of one index, a skip of 0
                                    0x01, 0x02, 0x01, 0x03, 0x03, 0x08, 0x01, 0x05, 0x00,  // split skips, a skip before the end
                                    0x00, 0x00, 0x04, 0x01, 0x00, 0x00});
    pictures.insert(pictures.end(), {0xEE, 0xEE, 0xEE});
    const std::int32_t broken = add(Header(1, 1, 0, 0, 7, 1), 1, {0x03, 0x04, 0x00, 0x00});
    const std::int32_t empty = add(Header(2, 2, 3, 0, 2, 2), 2, {0x02, 0x05, 0x00});
    pictures.insert(pictures.end(), {0xAB, 0xCD});
    Bytes entry = testing::Bytes("ABCD");
    testing::AppendInt32(entry, 5);
    // Five records share three pictures: empty and loose are each listed twice with different
    // second values, which include both ends of the 32-bit range.
    for (const auto& [offset, second] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {empty, -1}, {loose, 7}, {broken, 2147483647}, {loose, 0}, {empty, -2147483647 - 1}}) {
        testing::AppendInt32(entry, offset);
        testing::AppendInt32(entry, second);
    }
    entry.insert(entry.end(), pictures.begin(), pictures.end());

    for (bool rgba : {false, true}) {
        const Bytes back = ExportedAndImported(entry, DistinctColours(), rgba);
        EXPECT_EQ(Decoded(back), Decoded(entry));
        // Decoded does not keep the four leading bytes, so they are compared on their own.
        EXPECT_EQ(Bytes(back.begin(), back.begin() + 4), testing::Bytes("ABCD"));
    }
}

}  // namespace
}  // namespace quilmark
