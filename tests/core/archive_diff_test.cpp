/*
 * Checks the comparison of two archives from the raw bytes up to the finished text and JSON. Most
 * tests write a pair of archives to a scratch folder, run DiffArchives on them and look at the
 * ArchiveDiff or at the lines DiffTextLines makes of it; SpriteDiff narrows that to the findings
 * for one sprite entry. Two lower layers are tested directly: SameRanges, which compares byte
 * ranges on several threads, and PaintedRuns, which counts differing pixels without a full pixel
 * area. Sprites are partly encoded from surfaces and partly written as raw codes, where the exact
 * encoding matters.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "archive/dat_writer.h"
#include "archive/palette.h"
#include "error_message.h"
#include "recording_progress_window.h"
#include "reports/archive_diff.h"
#include "reports/archive_diff_forms.h"
#include "reports/byte_window.h"
#include "reports/painted_runs.h"
#include "scratch_folder.h"
#include "shared/binary_file.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_encoder.h"
#include "sprite_fixtures.h"
#include "tools/build_dat.h"
#include "tools/demo_archive.h"
#include "tools/extract_all.h"

namespace quilmark {
namespace {

using testing::Bytes;
using testing::ErrorMessageOf;
using testing::RecordingProgressWindow;
using testing::ScratchFolder;

// The recorded progress is dropped here; a test that looks at it calls DiffArchives with its own
// window.
ArchiveDiff Diff(const std::string& a, const std::string& b) {
    RecordingProgressWindow progress;
    return DiffArchives(a, b, progress);
}

// Colours that are not listed stay zero, so two such entries differ just in the listed ones. The
// encoded form has 1024 bytes, four for each of the 256 colours.
std::vector<std::uint8_t> PaletteEntry(const std::vector<std::pair<int, ColourValue>>& colours) {
    Palette palette{};
    for (const auto& [index, colour] : colours) palette[static_cast<std::size_t>(index)] = colour;
    const PaletteBytes bytes = EncodePalette(palette);
    return {bytes.begin(), bytes.end()};
}

TEST(DiffArchives, AnArchiveAndItsOwnRebuildHaveNoDifferences) {
    const ScratchFolder scratch;
    const std::string demo = WriteDemoArchive(scratch.Path());
    const ArchiveDiff itself = Diff(demo, demo);
    EXPECT_FALSE(itself.HasDifferences());
    EXPECT_EQ(itself.Same, static_cast<int>(DemoArchiveMembers().size()));

    // A second folder keeps the demo archive itself out of the rebuild, since build packs the
    // ordinary files it finds.
    const ScratchFolder folder;
    RecordingProgressWindow progress;
    ExtractAll(ReadDatDirectory(demo), demo, folder.Path() + "/", progress);
    const std::string rebuilt = BuildDat(folder.Path() + "/", kPanzerDatName, progress).ArchivePath;
    const ArchiveDiff diff = Diff(demo, rebuilt);
    EXPECT_FALSE(diff.HasDifferences());
    EXPECT_EQ(diff.Same, itself.Same);
    // The summary is the last line, and with no differences it is the text a user relies on, so
    // both paths and the count are checked.
    EXPECT_EQ(DiffTextLines(diff).back(), "no differences: " + demo + " (A) and " + rebuilt + " (B) hold the same " +
                                              std::to_string(diff.Same) + " entries");
}

TEST(DiffArchives, NamesMatchTrimmedWithoutCaseAndByOccurrence) {
    const ScratchFolder scratch;
    // Stored names as another tool may write them: lower case, a repeated name.
    const std::string a = scratch.Write("A.DAT", BuildArchiveBytes({{"one.txt", Bytes("1")},
                                                                    {"TWICE.TXT", Bytes("first")},
                                                                    {"TWICE.TXT", Bytes("second")},
                                                                    {"GONE.TXT", Bytes("gone")}}));
    const std::string b = scratch.Write("B.DAT", BuildArchiveBytes({{"ONE.TXT", Bytes("1")},
                                                                    {"NEW.TXT", {}},
                                                                    {"TWICE.TXT", Bytes("first")},
                                                                    {"TWICE.TXT", Bytes("Second")},
                                                                    {"TWICE.TXT", Bytes("third")}}));
    // Repeated names pair up in order of appearance. The first TWICE.TXT (#1 in A, #2 in B) is
    // equal, the second (#2 and #3) differs in one letter's case, and the third in B has no
    // partner, so it counts as added. Same is 2: one.txt with ONE.TXT, and the first TWICE.TXT.
    const ArchiveDiff diff = Diff(a, b);
    ASSERT_EQ(diff.Changed.size(), 1u);
    EXPECT_EQ(diff.Changed[0].A.Index, 2);
    EXPECT_EQ(diff.Changed[0].B.Index, 3);
    EXPECT_EQ(diff.Same, 2);
    EXPECT_EQ(DiffTextLines(diff), (std::vector<std::string>{
                                       "only in A: GONE.TXT (#3, 4 bytes)",
                                       "only in B: NEW.TXT (#1, 0 bytes)",
                                       "only in B: TWICE.TXT (#4, 5 bytes)",
                                       "changed: TWICE.TXT (#2 in A, #3 in B): 6 bytes in both, other bytes",
                                       "differences: 1 only in A, 2 only in B, 1 changed, 2 the same, between " + a +
                                           " (A) and " + b + " (B)",
                                   }));
}

TEST(DiffArchives, PaletteEntriesNameTheColoursThatDiffer) {
    const ScratchFolder scratch;
    std::vector<std::uint8_t> unusedByteOnly = PaletteEntry({});
    unusedByteOnly[7] = 0xFF;  // the fourth byte of colour 1 holds no colour
    const std::string a = scratch.Write("A.DAT", BuildArchiveBytes({{"GAME.PAL", PaletteEntry({{3, MakeColour(1, 2, 3)}})},
                                                                    {"NIGHT.PAL", PaletteEntry({})}}));
    // Colour 255 is the last index, so a loop that stops one short would miss it. NIGHT.PAL
    // differs in a byte that belongs to no colour, and the report has to say so instead of listing
    // nothing.
    const std::string b = scratch.Write("B.DAT", BuildArchiveBytes({{"GAME.PAL", PaletteEntry({{3, MakeColour(0x10, 0x20, 0x30)}, {255, 0xFFFFFF}})},
                                                                    {"NIGHT.PAL", unusedByteOnly}}));
    const ArchiveDiff diff = Diff(a, b);
    const std::vector<std::string> lines = DiffTextLines(diff);
    // The last line is the summary with the scratch paths; it is cut off because the findings
    // alone matter here.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1),
              (std::vector<std::string>{
                  "changed: GAME.PAL (#0 in A, #0 in B): 1024 bytes in both, other bytes",
                  "changed: GAME.PAL: colour 3: 010203 -> 102030",
                  "changed: GAME.PAL: colour 255: 000000 -> FFFFFF",
                  "changed: NIGHT.PAL (#1 in A, #1 in B): 1024 bytes in both, other bytes",
                  "changed: NIGHT.PAL: no colour differs, only bytes that hold none",
              }));
}

TEST(DiffArchives, JsonHoldsTheSameFindings) {
    const ScratchFolder scratch;
    const std::string a = scratch.Write("A.DAT", BuildArchiveBytes({{"A.TXT", Bytes("a")}, {"\x1b]0;X.TXT", Bytes("x")}}));
    const std::string b = scratch.Write("B.DAT", BuildArchiveBytes({{"A.TXT", Bytes("b")}}));
    const nlohmann::ordered_json json = DiffJson(Diff(a, b));
    EXPECT_EQ(json["differences"], true);
    EXPECT_EQ(json["same"], 0);
    EXPECT_EQ(json["only_in_a"], nlohmann::ordered_json::parse(R"([{"index": 1, "name": "\u001b]0;X.TXT", "size": 1}])"));
    EXPECT_EQ(json["only_in_b"], nlohmann::ordered_json::array());
    EXPECT_EQ(json["changed"][0]["kind"], "text");
    EXPECT_EQ(json["changed"][0]["b"]["size"], 1);
    // Names that would drive a terminal are escaped in the text form.
    EXPECT_EQ(DiffTextLines(Diff(a, b))[0], "only in A: \\x1B]0;X.TXT (#1, 1 byte)");
}

// Entries larger than the read buffers, at offsets that differ between the archives.
TEST(DiffArchives, LargeEntriesAreComparedAcrossTheBuffersEdges) {
    std::vector<std::uint8_t> big(3 << 20);
    // The pattern repeats after 251 bytes, a prime, so a block taken from a place that is off by a
    // power of two holds other bytes and cannot pass as equal by chance.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i % 251);
    std::vector<std::uint8_t> lastByte = big;
    // Flipping one bit of the last byte keeps the size equal, so the difference can be found only
    // by reading to the very end of the 3 MiB.
    lastByte.back() ^= 1;
    const ScratchFolder scratch;
    const std::string a = scratch.Write("A.DAT", BuildArchiveBytes({{"SAME.BIN", big}, {"LAST.BIN", big}}));
    const std::string b = scratch.Write("B.DAT", BuildArchiveBytes({{"EXTRA.TXT", Bytes("x")}, {"LAST.BIN", lastByte},
                                                                    {"SAME.BIN", big}}));
    const ArchiveDiff diff = Diff(a, b);
    EXPECT_EQ(diff.Same, 1);
    ASSERT_EQ(diff.Changed.size(), 1u);
    EXPECT_EQ(diff.Changed[0].A.Name, "LAST.BIN");
}

// The stretches of the threads each give their own pairs' answers; a failure in any of them
// reaches the caller, after every thread has ended.
TEST(SameRanges, EachPairIsAnsweredWhateverTheThreads) {
    const ScratchFolder scratch;
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 13);
    // The first file is written before the byte is flipped, so the two differ at offset 150000 and
    // nowhere else.
    const InputFile a(scratch.Write("a", bytes));
    bytes[150000] ^= 1;
    const InputFile b(scratch.Write("b", bytes));
    std::vector<RangePair> pairs;
    std::vector<bool> expected;
    // A pair holds the offset in a, the offset in b and the length. Of the 20 pairs of 10000
    // bytes, just the one at 150000 covers the flipped byte. The shifted pairs are equal because
    // the pattern repeats after 13 bytes, and even the one at 150000 misses the flipped byte, as
    // it starts at 150013 in b.
    for (std::int64_t at = 0; at < 200000; at += 10000) {
        pairs.push_back({at, at, 10000});
        expected.push_back(at != 150000);
        pairs.push_back({at, at + 13, 1000});  // the same bytes one period on
        expected.push_back(true);
    }
    // 40 pairs do not divide evenly by 3, so the stretches differ in length there; the answers
    // must still come back in the order of the pairs.
    for (const unsigned threads : {1u, 2u, 3u, 8u}) EXPECT_EQ(SameRanges(a, b, pairs, threads), expected) << threads;
    // A system that starts only so many of the threads asked for: those that run do it all.
    for (const int allowed : {0, 1, 2}) {
        int started = 0;
        // Stands in for the system's thread start: after the allowed number it throws EAGAIN, the
        // error pthread_create gives when resources run out. With 0 allowed no thread starts, and
        // the calling thread has to do the whole comparison.
        const ThreadStarter start = [&](std::function<void()> work) {
            if (started == allowed) throw std::system_error(EAGAIN, std::generic_category(), "pthread_create");
            ++started;
            return StartThread(std::move(work));
        };
        EXPECT_EQ(SameRanges(a, b, pairs, 8, start), expected) << allowed;
    }
    // The range ends at 200010 in a file of 200000 bytes, so its last 10 bytes cannot be read. The
    // call has to throw, so there is no answer to add to expected.
    pairs.insert(pairs.begin(), {199990, 199990, 20});
    EXPECT_EQ(ErrorMessageOf([&] { SameRanges(a, b, pairs, 3); }),
              a.Path() + ": the file ends inside an entry; it was cut since its directory was read");
}

TEST(DiffArchives, AnArchiveThatCannotBeReadIsNamed) {
    const ScratchFolder scratch;
    const std::string good = scratch.Write("GOOD.DAT", BuildArchiveBytes({}));
    const std::string bad = scratch.Write("BAD.DAT", Bytes("no"));
    // The unreadable archive is on the B side here and on the A side below, so the message has to
    // name the one that failed and not simply the first.
    EXPECT_EQ(ErrorMessageOf([&] { Diff(good, bad); }), bad + ": too short to be an archive (2 bytes)");
    RecordingProgressWindow progress;
    EXPECT_THROW(DiffArchives(bad, good, progress), QuilmarkError);
    // The progress window has to be hidden even when the comparison ends in an exception, or it
    // would stay open over the error message.
    EXPECT_EQ(progress.calls.back(), "hide");
}


// A picture of 6 x 4 pixels: a ramp of indices, with a hole in its middle.
IndexedSurface Ramp() {
    IndexedSurface surface(6, 4);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            // The indices run from 10 to 33 without a repeat, so a pixel that moved would show as
            // a difference. The hole at column 2 of row 1 is where 18 would be, and it stays
            // unpainted, which is not the same as index 0.
            if (row != 1 || column != 2) surface.SetPixel(column, row, static_cast<std::uint8_t>(10 + row * 6 + column));
        }
    }
    return surface;
}

// Wraps both entries in archives under one sprite name and returns the sprite findings by value,
// as the scratch folder ends with the call. When there is no sprite finding the result is empty,
// so a caller's check fails instead of reading an empty optional. EXPECT is used because ASSERT
// needs a function that returns void.
SpriteChanges SpriteDiff(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    const ScratchFolder scratch;
    const ArchiveDiff diff = Diff(scratch.Write("A.DAT", BuildArchiveBytes({{"UNIT.SHP", a}})),
                                  scratch.Write("B.DAT", BuildArchiveBytes({{"UNIT.SHP", b}})));
    EXPECT_EQ(diff.Changed.size(), 1u);
    if (diff.Changed.empty() || !diff.Changed[0].Sprite) return {};
    return *diff.Changed[0].Sprite;
}

TEST(DiffSprites, OneChangedPictureIsFoundWithItsPixelCount) {
    IndexedSurface changed = Ramp();
    changed.SetPixel(0, 0, 99);  // another index
    changed.SetPixel(2, 1, 99);  // painted in the hole
    const EncodedPicture solid = testing::SolidPicture(3, 3, 7);
    // Equal pictures on both sides of the changed one show that the others are not reported and
    // that numbers count from 1: the middle picture is 2.
    const SpriteChanges sprite = SpriteDiff(BuildShpEntry({solid, EncodePicture(Ramp()), solid}),
                                            BuildShpEntry({solid, EncodePicture(changed), solid}));
    ASSERT_EQ(sprite.Pictures.size(), 1u);
    EXPECT_EQ(sprite.Pictures[0].Number, 2);
    EXPECT_TRUE(sprite.Pictures[0].Fields.empty());
    EXPECT_EQ(sprite.Pictures[0].PixelsDiffer, 2);
    EXPECT_FALSE(sprite.EncodingOnly());
}

TEST(DiffSprites, HeaderFieldsAddedAndRemovedPictures) {
    IndexedSurface wider(8, 4);
    const IndexedSurface ramp = Ramp();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 6; ++column) {
            // Copies the painted pixels and leaves the hole and the two extra columns unpainted,
            // so the pictures differ in the size of their box alone.
            if (ramp.Painted(column, row)) wider.SetPixel(column, row, ramp.Index(column, row));
        }
    }
    const EncodedPicture solid = testing::SolidPicture(2, 2, 1);
    const SpriteChanges sprite = SpriteDiff(BuildShpEntry({EncodePicture(Ramp()), solid}),
                                            BuildShpEntry({EncodePicture(wider), solid, solid, solid}));
    EXPECT_EQ(sprite.Added, (std::vector<int>{3, 4}));
    EXPECT_TRUE(sprite.Removed.empty());
    ASSERT_EQ(sprite.Pictures.size(), 1u);
    ASSERT_EQ(sprite.Pictures[0].Fields.size(), 1u);
    // Cols holds the last column's index, not the width: 5 for six columns and 7 for eight. The
    // end of the painted area is the same in both, so no other field is listed.
    EXPECT_EQ(sprite.Pictures[0].Fields[0].Field, "Cols");
    EXPECT_EQ(sprite.Pictures[0].Fields[0].A, 5);
    EXPECT_EQ(sprite.Pictures[0].Fields[0].B, 7);
    EXPECT_EQ(sprite.Pictures[0].PixelsDiffer, 0);  // the same pixels on a wider box

    const SpriteChanges fewer = SpriteDiff(BuildShpEntry({solid, solid, solid}), BuildShpEntry({solid}));
    EXPECT_EQ(fewer.Removed, (std::vector<int>{2, 3}));
    EXPECT_TRUE(fewer.Pictures.empty());
    ArchiveDiff shown;
    shown.Changed.push_back({{0, "UNIT.SHP", 1}, {0, "UNIT.SHP", 2}, EntryKind::Sprite, fewer, {}});
    EXPECT_EQ(DiffTextLines(shown)[1], "changed: UNIT.SHP: pictures removed in B: 2 to 3 (A has 3, B 1)");
}

TEST(DiffSprites, TwoEncodingsOfTheSamePictureCountAsEqual) {
    using testing::Header;
    using testing::PictureBytes;
    // Three pixels of index 7: as one run, and as a literal group of three.
    const std::vector<std::uint8_t> run = {6, 7, 0};
    const std::vector<std::uint8_t> literal = {7, 7, 7, 7, 0};
    const auto entry = [](const std::vector<std::uint8_t>& codes) {
        // Rows and Cols are last indices, so 0 and 2 describe one row of three columns.
        const EncodedPicture picture{Header(0, 2, 0, 0, 2, 0), codes};
        // The first picture starts right after the table: at 16 for one picture and at 24 for two,
        // as below, so a table entry takes 8 bytes.
        return testing::ShpEntryWithTable(1, {16}, PictureBytes(picture));
    };
    const SpriteChanges sprite = SpriteDiff(entry(run), entry(literal));
    ASSERT_EQ(sprite.Pictures.size(), 1u);
    EXPECT_TRUE(sprite.Pictures[0].EncodingOnly);
    EXPECT_TRUE(sprite.EncodingOnly());

    // The same pictures stored in another order: nothing differs picture by picture.
    const EncodedPicture one = testing::SolidPicture(2, 2, 1);
    const EncodedPicture two = testing::SolidPicture(3, 1, 2);
    const std::vector<std::uint8_t> firstBytes = PictureBytes(one);
    const std::vector<std::uint8_t> secondBytes = PictureBytes(two);
    std::vector<std::uint8_t> firstThenSecond =
        testing::ShpEntryWithTable(2, {24, 24 + static_cast<std::int32_t>(firstBytes.size())}, firstBytes);
    firstThenSecond.insert(firstThenSecond.end(), secondBytes.begin(), secondBytes.end());
    // Here the second picture's bytes come first, at 24, and the table's first offset points
    // behind them. Picture 1 is therefore the same picture in both entries, although the bytes of
    // the entries differ.
    std::vector<std::uint8_t> secondThenFirst =
        testing::ShpEntryWithTable(2, {24 + static_cast<std::int32_t>(secondBytes.size()), 24}, secondBytes);
    secondThenFirst.insert(secondThenFirst.end(), firstBytes.begin(), firstBytes.end());
    const SpriteChanges reordered = SpriteDiff(firstThenSecond, secondThenFirst);
    EXPECT_TRUE(reordered.Pictures.empty());
    // No picture is listed, yet the entry did change, so it still has to count as a difference of
    // encoding alone.
    EXPECT_TRUE(reordered.EncodingOnly());
}

// A header may claim 32768 x 32768 pixels for a few bytes of codes; the comparison costs what
// the codes paint, not what the header claims.
TEST(DiffSprites, HugeClaimedSizesAndHeadersOutsideTheEntry) {
    using testing::Header;
    // The offset is passed in freely, so the table can point at the picture's real place, 16, or
    // far outside the entry.
    const auto entry = [](const PictureHeader& header, std::int32_t offset, std::vector<std::uint8_t> codes) {
        return testing::ShpEntryWithTable(1, {offset}, testing::PictureBytes({header, std::move(codes)}));
    };
    const PictureHeader small = Header(0, 0, 0, 0, 0, 0);
    // In A, 2, 5 paints one pixel of index 5 at (0, 0). In B, 1, 255 skips 255 columns, 2, 5
    // paints (255, 0), two zeros end rows 0 and 1, and the last 2, 5 paints (0, 2). No pixel is
    // painted in both, which makes three differences.
    const SpriteChanges huge = SpriteDiff(entry(small, 16, {2, 5, 0}),
                                          entry(Header(32767, 32767, 0, 0, 32767, 32767), 16, {1, 255, 2, 5, 0, 0, 2, 5}));
    ASSERT_EQ(huge.Pictures.size(), 1u);
    EXPECT_EQ(huge.Pictures[0].Fields.size(), 4u);  // Rows, Cols, ColEnd, RowEnd
    EXPECT_EQ(huge.Pictures[0].PixelsDiffer, 3);    // (0, 0) in A only; (255, 0) and (0, 2) in B only
    // Offset 1000 lies far beyond an entry of a few dozen bytes. The picture is listed with a
    // reason in place of a pixel count, and the comparison does not fail as a whole.
    const SpriteChanges outside = SpriteDiff(entry(small, 16, {0}), entry(small, 1000, {0}));
    ASSERT_EQ(outside.Pictures.size(), 1u);
    EXPECT_EQ(outside.Pictures[0].NotDecoded, "its header lies outside the entry in B");
}

// The runs' count of differing pixels against a pixel-by-pixel count over decoded areas.
TEST(PaintedRuns, CountsWhatAPixelByPixelComparisonCounts) {
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // round can be repeated by its number.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const auto picture = [&](int width, int height) {
            IndexedSurface surface(width, height);
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    // About a third of the pixels stay unpainted, and the rest take just three
                    // indices, so runs, gaps and equal pixels turn up often. Index 0 is among
                    // them, to show that a painted 0 differs from an unpainted pixel.
                    if (random() % 3 != 0) surface.SetPixel(column, row, static_cast<std::uint8_t>(random() % 3));
                }
            }
            return surface;
        };
        const int width = 1 + static_cast<int>(random() % 40);
        const int height = 1 + static_cast<int>(random() % 6);
        const IndexedSurface a = picture(width, height);
        // Odd rounds compare equal sizes; even rounds take a second picture one row higher and
        // mostly of another width, so that pixels outside the smaller one are counted too.
        const IndexedSurface b = round % 2 ? picture(width, height) : picture(1 + static_cast<int>(random() % 40), height + 1);
        std::int64_t expected = 0;
        for (int row = 0; row < std::max(a.Height(), b.Height()); ++row) {
            for (int column = 0; column < std::max(a.Width(), b.Width()); ++column) {
                // The bounds are tested first, so Painted is not asked about a pixel beyond the
                // surface; such a pixel counts as unpainted.
                const bool inA = column < a.Width() && row < a.Height() && a.Painted(column, row);
                const bool inB = column < b.Width() && row < b.Height() && b.Painted(column, row);
                // Indices are compared only when both pixels are painted: the first test has ruled
                // out a single one, so inA then means both.
                if (inA != inB || (inA && a.Index(column, row) != b.Index(column, row))) ++expected;
            }
        }
        // Takes the real path of a sprite, encoded and then decoded into runs in place of a
        // surface, so a slip in the decoder's skips or row ends would upset the count as well.
        const auto runs = [](const IndexedSurface& surface) {
            const EncodedPicture encoded = EncodePicture(surface);
            PaintedRuns painted(surface.Width(), surface.Height());
            DecodePicture(encoded.Header, encoded.Codes, painted);
            return painted;
        };
        EXPECT_EQ(PixelsThatDiffer(runs(a), runs(b)), expected) << "round " << round;
    }
}

TEST(DiffSprites, TextLinesNameEachFinding) {
    IndexedSurface changed = Ramp();
    changed.SetPixel(5, 3, 1);
    const EncodedPicture solid = testing::SolidPicture(2, 2, 1);
    const ScratchFolder scratch;
    // BAD.SHP counts as a sprite by its name but is too short to decode. It is reported as
    // changed, with the reason on a line of its own, and does not end the comparison.
    const std::string a = scratch.Write("A.DAT", BuildArchiveBytes({{"UNIT.SHP", BuildShpEntry({EncodePicture(Ramp()), solid})},
                                                                    {"BAD.SHP", Bytes("short")}}));
    const std::string b = scratch.Write("B.DAT", BuildArchiveBytes({{"UNIT.SHP", BuildShpEntry({EncodePicture(changed)})},
                                                                    {"BAD.SHP", Bytes("SHORT")}}));
    const std::vector<std::string> lines = DiffTextLines(Diff(a, b));
    // The sizes add up from the table and the pictures: the ramp takes 58 bytes and the solid
    // picture 30, so A has 24 + 58 + 30 = 112 and B has 16 + 58 = 74. Changing one index leaves
    // the ramp's encoded length as it was.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1),
              (std::vector<std::string>{
                  "changed: UNIT.SHP (#0 in A, #0 in B): 112 bytes in A, 74 bytes in B",
                  "changed: UNIT.SHP: pictures removed in B: 2 (A has 2, B 1)",
                  "changed: UNIT.SHP: picture 1: 1 pixel differs",
                  "changed: BAD.SHP (#1 in A, #1 in B): 5 bytes in both, other bytes",
                  "changed: BAD.SHP: not compared as a sprite: " + a + ": BAD.SHP: the entry is too short for a sprite "
                      "header (5 bytes)",
              }));
}

}  // namespace
}  // namespace quilmark
