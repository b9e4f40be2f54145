/*
 * Writes PNG files and JSON manifests into a scratch folder, imports them into a sprite entry and
 * compares the result byte for byte with an entry built directly from encoded pictures. One helper
 * writes indexed files and another RGBA files, so both ways of finding palette indices are
 * covered. Faulty manifests are checked for their exact message and for leaving an earlier output
 * alone, and the last tests cover a link at the output path and the summary shown to the user.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/png_writer.h"
#include "convert/sprite_import.h"
#include "error_message.h"
#include "recording_progress_window.h"
#include "scratch_folder.h"
#include "shared/little_endian.h"
#include "sprite_fixtures.h"

namespace quilmark {
namespace {

using testing::ErrorMessageOf;
using Bytes = std::vector<std::uint8_t>;

// A picture from text rows: "." unpainted, otherwise a palette index in hexadecimal, cells split by blanks.
IndexedSurface PictureOf(const std::vector<std::vector<int>>& rows) {
    // The first row sets the width, so no later row may be longer, and at(0) throws when there are
    // no rows.
    IndexedSurface picture(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            // Negative cells are skipped and so stay unpainted.
            if (rows[row][column] >= 0) {
                picture.SetPixel(static_cast<int>(column), static_cast<int>(row), static_cast<std::uint8_t>(rows[row][column]));
            }
        }
    }
    return picture;
}
// Any negative number would do, since palette indices run from 0 to 255.
constexpr int _ = -1;

// The picture as export writes it: indexed in the palette, unpainted pixels in the transparent index.
void WriteIndexed(const std::string& path, const IndexedSurface& picture, std::uint8_t transparent,
                  const Palette& colours = BuiltinPalette()) {
    // The transparent index must be one the picture does not paint, or those painted pixels would
    // come back as unpainted.
    WritePng(path, {picture.Width(), picture.Height(), PngColours::Indexed, colours, transparent},
             [&](int row, std::span<std::uint8_t> pixels) {
                 for (int column = 0; column < picture.Width(); ++column) {
                     pixels[static_cast<std::size_t>(column)] =
                         picture.Painted(column, row) ? picture.Index(column, row) : transparent;
                 }
             });
}

// RGBA pixels 0xAARRGGBB.
void WriteRgba(const std::string& path, int width, const std::vector<std::uint32_t>& pixels) {
    // The height follows from the number of pixels, so the list should hold whole rows: six pixels
    // at width 3 make two rows.
    WritePng(path, {width, static_cast<int>(pixels.size()) / width, PngColours::Rgba, {}, {}},
             [&](int row, std::span<std::uint8_t> rgba) {
                 for (int column = 0; column < width; ++column) {
                     const std::uint32_t pixel = pixels[static_cast<std::size_t>(row * width + column)];
                     std::uint8_t* at = rgba.data() + 4 * column;
                     // The number has alpha on top, but the PNG row wants red, green, blue, alpha:
                     // 0xFFD0A864 becomes the bytes D0, A8, 64, FF.
                     at[0] = static_cast<std::uint8_t>(pixel >> 16);
                     at[1] = static_cast<std::uint8_t>(pixel >> 8);
                     at[2] = static_cast<std::uint8_t>(pixel);
                     at[3] = static_cast<std::uint8_t>(pixel >> 24);
                 }
             });
}

// Runs an import with a progress window of its own that is not looked at. Exact is the default, so
// a colour missing from the palette is an error unless a test asks for another matching.
ImportReport Import(const std::string& manifest, const std::string& output,
                    ColourMatching matching = ColourMatching::Exact) {
    testing::RecordingProgressWindow progress;
    return ImportSprite(manifest, output, matching, progress);
}

// Only file names: sizes from the PNGs, the data rectangles from the painted pixels; an indexed
// file in the palette keeps its indices even where two have one colour (88 and 96), an RGBA file's
// colours take their lowest index.
TEST(ImportSprite, AManifestOfFileNamesAlone) {
    const testing::ScratchFolder folder;
    // Indices 88 and 96 stand side by side although they share a colour. Matching by colour would
    // turn 96 into 88, so the comparison below fails if the indices are not taken as they are.
    const IndexedSurface first = PictureOf({{_, _, _, _}, {_, 88, 96, 7}, {_, _, 255, _}});
    WriteIndexed(folder.File("first.png"), first, 200);
    // The opaque D0A864 becomes 88, the lower of its two indices, and opaque black becomes 0. The
    // white pixel has alpha 0x7F and comes out unpainted, like the fully transparent ones.
    WriteRgba(folder.File("second.png"), 3, {0, 0xFFD0A864, 0x7FFFFFFF, 0xFF000000, 0, 0});
    const IndexedSurface second = PictureOf({{_, 88, _}, {0, _, _}});
    WriteRgba(folder.File("blank.png"), 2, {0, 0, 0, 0});
    // A picture may be given as a bare file name or as an object with "file"; the list uses both
    // forms.
    folder.Write("sprite.json", "{\"pictures\": [\"first.png\", {\"file\": \"second.png\"}, \"blank.png\"]}");

    const ImportReport report = Import(folder.File("sprite.json"), folder.File("OUT.SHP"));
    EXPECT_EQ(report.Pictures, 3);
    const Bytes expected = BuildShpEntry({EncodePicture(first), EncodePicture(second), EncodePicture(IndexedSurface(2, 2))});
    EXPECT_EQ(report.Bytes, static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(testing::ReadAll(folder.File("OUT.SHP")), expected);
    EXPECT_TRUE(report.ColourChanges.empty());
}

// Empty pictures and pictures with format errors come from their header fields; the values the
// format does not interpret come back as they were.
TEST(ImportSprite, PicturesWithoutFilesAndTheUninterpretedValues) {
    const testing::ScratchFolder folder;
    const IndexedSurface drawn = PictureOf({{_, 9, _}, {_, _, _}});
    WriteIndexed(folder.File("drawn.png"), drawn, 255);
    // Four kinds of picture: an empty one, one with format errors and raw codes, one with a file
    // and header fields of its own, and one with neither state nor file, which is accepted because
    // row_start 2 lies past row_end 1 and so makes it empty. In the tag each character stands for
    // one byte, so U+00FF, two bytes in UTF-8, becomes the single byte 0xFF.
    folder.Write("sprite.json",
                 "{\"name\": \"ODD.SHP\", \"tag\": \"x\\u0000\xC3\xBF!\", \"transparent_index\": 255, \"pictures\": [\n"
                 " {\"state\": \"empty\", \"rows\": 3, \"cols\": 4, \"col_start\": 9, \"row_start\": 0, \"col_end\": 4,"
                 "  \"row_end\": 3, \"unused\": \"0a0b0c0d\", \"second_offset\": -5},\n"
                 " {\"state\": \"format-errors\", \"rows\": 1, \"cols\": 1, \"col_start\": 0, \"row_start\": 0,"
                 "  \"col_end\": 7, \"row_end\": 1, \"codes\": \"0401ff00\"},\n"
                 " {\"file\": \"drawn.png\", \"rows\": 1, \"cols\": 2, \"col_start\": -1, \"row_start\": 0, \"col_end\": 2,"
                 "  \"row_end\": 1, \"unused\": \"ffffffff\", \"second_offset\": 12},\n"
                 " {\"rows\": 2, \"cols\": 2, \"col_start\": 0, \"row_start\": 2, \"col_end\": 2, \"row_end\": 1}]}");
    Import(folder.File("sprite.json"), folder.File("OUT.SHP"));

    EncodedPicture empty{testing::Header(3, 4, 9, 0, 4, 3), {}, -5};
    // The manifest gives these bytes in file order, 0a 0b 0c 0d, which read as a little-endian
    // number are 0x0D0C0B0A.
    empty.Header.Unused = 0x0D0C0B0A;
    const EncodedPicture broken{testing::Header(1, 1, 0, 0, 7, 1), {0x04, 0x01, 0xFF, 0x00}, 0};
    // The data rectangle runs from column -1 to 2 over rows 0 and 1, wider than the picture. The
    // codes 01 02 skip columns -1 and 0, 02 09 paints column 1 with index 9, and each 00 ends a
    // row. The skip has to be counted from column -1, not from the picture's left edge.
    EncodedPicture wide{testing::Header(1, 2, -1, 0, 2, 1), {0x01, 0x02, 0x02, 0x09, 0x00, 0x00}, 12};
    wide.Header.Unused = -1;
    const EncodedPicture noRows{testing::Header(2, 2, 0, 2, 2, 1), {}, 0};
    EXPECT_EQ(testing::ReadAll(folder.File("OUT.SHP")), BuildShpEntry({empty, broken, wide, noRows}, {'x', 0, 0xFF, '!'}));
}

// Only two of the three pixels change: 010101 goes to black and FFFFFE to white at index 232,
// while 000000 is in the palette already.
TEST(ImportSprite, ColourChangesOfNearestAndDitherAreCounted) {
    const testing::ScratchFolder folder;
    WriteRgba(folder.File("a.png"), 3, {0xFF010101, 0xFF000000, 0xFFFFFFFE});
    folder.Write("sprite.json", "{\"pictures\": [\"a.png\"]}");
    for (ColourMatching matching : {ColourMatching::Nearest, ColourMatching::Dither}) {
        const ImportReport report = Import(folder.File("sprite.json"), folder.File("OUT.SHP"), matching);
        EXPECT_EQ(report.ColourChanges, std::vector<std::string>{folder.File("a.png") + ": 2 pixels changed colour"});
    }
    // Both rounds write the same output, so this reads what the last one, Dither, left there.
    EXPECT_EQ(testing::ReadAll(folder.File("OUT.SHP")), BuildShpEntry({EncodePicture(PictureOf({{0, 0, 232}}))}));
}

// Every fault names its file and its problem, and nothing is written: an older output stays.
TEST(ImportSprite, FaultsLeaveTheOutputAsItWas) {
    const testing::ScratchFolder folder;
    // 3 x 2 pixels with only (1, 0) painted, so its own data rectangle is column 1, row 0. The
    // cases below contradict these numbers.
    WriteIndexed(folder.File("a.png"), PictureOf({{_, 3, _}, {_, _, _}}), 255);
    WriteRgba(folder.File("odd.png"), 2, {0xFF123456, 0xFF000000});
    const std::string m = folder.File("m.json");
    const std::string a = folder.File("a.png");
    // The opening of a header, shared by the cases that need fields; each adds the fields that
    // follow.
    const std::string rect = "\"rows\": 1, \"cols\": 2, ";
    struct Case {
        std::string manifest;
        std::string message;
    };
    // Header fields left out are taken from the PNG, so one given field is enough for a
    // contradiction: col_start 2 against the picture's own col_end 1 leaves columns 2 to 1, which
    // hold no pixel, while col_end 3 reaches past the last column 2. The lowest 32-bit row_start
    // asks for over two thousand million rows, more than the entry's offsets can span, and must be
    // refused instead of being encoded.
    const Case cases[] = {
        {"{\"pictures\": [\"missing.png\"]}", folder.File("missing.png") + ": cannot open: no such file or directory"},
        {"{\"pictures\": [\"m.json\"]}", m + ": is not a PNG file"},
        {"{\"pictures\": [\"odd.png\"]}",
         folder.File("odd.png") + ": 1 pixel has a colour that the palette does not have: (0, 0) #123456; nearest or "
                                  "dither matching takes the nearest palette colours instead"},
        {"{\"pictures\": [{\"file\": \"a.png\", \"cols\": 3}]}",
         a + ": the picture is 3 x 2 pixels, but picture 1 of " + m + " is 4 x 2 (cols + 1 x rows + 1)"},
        {"{\"pictures\": [{\"file\": \"a.png\", \"col_start\": 2}]}",
         a + ": pixel (1, 0) is painted, but lies outside the data rectangle of picture 1 of " + m +
             " (columns 2 to 1, rows 0 to 0)"},
        {"{\"pictures\": [{\"file\": \"a.png\", \"col_end\": 3}]}",
         m + ": picture 1: its data rectangle (columns 1 to 3, rows 0 to 0) reaches beyond the 3 x 2 pixels of " + a},
        {"{\"pictures\": [{\"file\": \"a.png\", \"state\": \"empty\"}]}",
         m + ": picture 1: \"state\" is \"empty\", but its header fields make a picture that is ok"},
        {"{\"pictures\": [\"a.png\", {\"number\": 3, \"file\": \"a.png\"}]}",
         m + ": picture 2: \"number\" is 3, but the picture is number 2 in the list"},
        {"{\"pictures\": [{\"state\": \"empty\", " + rect + "\"col_start\": 3}]}",
         m + ": picture 1: without a PNG file it needs all six header fields \"rows\", \"cols\", \"col_start\", "
             "\"row_start\", \"col_end\" and \"row_end\""},
        {"{\"pictures\": [{" + rect + "\"col_start\": 0, \"row_start\": 0, \"col_end\": 2, \"row_end\": 1}]}",
         m + ": picture 1: it has no \"file\"; only empty pictures and pictures with format errors are made without one"},
        {"{\"pictures\": [{\"state\": \"format-errors\", \"file\": \"a.png\", " + rect +
             "\"col_start\": 0, \"row_start\": 0, \"col_end\": 5, \"row_end\": 1}]}",
         m + ": picture 1: a picture with format errors is kept without a file; it has \"file\""},
        {"{\"pictures\": [{\"state\": \"format-errors\", " + rect +
             "\"col_start\": 0, \"row_start\": 0, \"col_end\": 2, \"row_end\": 1}]}",
         m + ": picture 1: its header fields make no picture with format errors"},
        {"{\"pictures\": [{\"file\": \"a.png\", \"row_start\": -2147483648}]}",
         m + ": picture 1: the entry would be larger than the 2147483647 bytes its offsets can reach"},
        {"{\"pictures\": [\"a.png\"], \"tag\": 5}", m + ": \"tag\" must be a string, not a number"},
    };
    // An output from before, so that a failing import which truncates or replaces it is noticed.
    const std::string output = folder.Write("OUT.SHP", "older");
    for (const Case& c : cases) {
        // The manifest keeps its name for every case, because the expected messages contain its
        // path.
        folder.Write("m.json", c.manifest);
        EXPECT_EQ(ErrorMessageOf([&] { Import(m, output); }), c.message) << c.manifest;
        EXPECT_EQ(testing::ReadAll(output), testing::Bytes("older"));
    }
    // Also shows that no temporary file stays in the folder after all the failures.
    EXPECT_EQ(testing::FolderNames(folder.Path()), (std::vector<std::string>{"OUT.SHP", "a.png", "m.json", "odd.png"}));

    // From here the manifest is valid, so only the output path can be at fault. Both inputs must
    // be refused as output, or the import would overwrite what it reads.
    folder.Write("m.json", "{\"pictures\": [\"a.png\"]}");
    EXPECT_EQ(ErrorMessageOf([&] { Import(m, m); }), m + ": is the manifest itself; the entry needs another file");
    EXPECT_EQ(ErrorMessageOf([&] { Import(m, a); }), a + ": is the picture file " + a + "; the entry needs another file");
    // rfind from position 0 tests only the start of the message: the path must be named, while the
    // reason after it is left open.
    EXPECT_EQ(ErrorMessageOf([&] { Import(m, folder.File("no/such/folder/OUT.SHP")); }).rfind(folder.File("no/such/folder/OUT.SHP") + ": ", 0), 0u);
}

// The output is put in place whole: a link there is replaced, its target keeps its bytes.
TEST(ImportSprite, ALinkAtTheOutputIsReplacedNotFollowed) {
    const testing::ScratchFolder folder;
    WriteIndexed(folder.File("a.png"), PictureOf({{4}}), 255);
    folder.Write("m.json", "{\"pictures\": [\"a.png\"]}");
    const std::string target = folder.Write("target", "keep");
    // The target exists and has content, so writing through the link would show as changed bytes
    // in it.
    std::filesystem::create_symlink(target, folder.File("OUT.SHP"));
    Import(folder.File("m.json"), folder.File("OUT.SHP"));
    // The entry now stands at the output path as a file of its own, no longer as a link.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.File("OUT.SHP")));
    EXPECT_EQ(testing::ReadAll(target), testing::Bytes("keep"));
    EXPECT_EQ(testing::ReadAll(folder.File("OUT.SHP")), BuildShpEntry({EncodePicture(PictureOf({{4}}))}));
}

// What the desktop program shows: the summary, then the colour changes, not all of thousands.
TEST(ImportedMessage, SummaryThenTheFirstColourChanges) {
    // One picture and no changes: the singular form, and no line break after the summary.
    ImportReport report{1, 42, {}};
    EXPECT_EQ(ImportedMessage("/o/A.SHP", report), "/o/A.SHP: 1 picture, 42 bytes");
    // Two more than the message lists: it shows 20 changes and sums up the other 2 in its last
    // line.
    for (int i = 1; i <= 22; ++i) report.ColourChanges.push_back("p" + std::to_string(i) + ".png: 1 pixel changed colour");
    report.Pictures = 22;
    const std::string message = ImportedMessage("/o/A.SHP", report);
    // The start and the end are tested apart, which fixes the order and the cut without spelling
    // out all 20 lines.
    EXPECT_TRUE(message.starts_with("/o/A.SHP: 22 pictures, 42 bytes\np1.png: 1 pixel changed colour\np2.png")) << message;
    EXPECT_TRUE(message.ends_with("\np20.png: 1 pixel changed colour\n... and 2 more files with colours changed")) << message;
}

}  // namespace
}  // namespace quilmark
