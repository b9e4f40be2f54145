// The verbs of the sprite round trip: export, export-all, import, and the JSON forms of list and info.
#include <gtest/gtest.h>

#include <sstream>

#include "archive/dat_writer.h"
#include "archive/entry_data.h"
#include "cli_runner.h"
#include "convert/png_reader.h"
#include "convert/png_writer.h"
#include "scratch_folder.h"
#include "sprite_fixtures.h"
#include "tools/demo_archive.h"

namespace quilmark {
namespace {

using testing::CliResult;
using testing::RunCli;
using Bytes = std::vector<std::uint8_t>;

// Splits at line feeds alone. A carriage return before one stays in the line, and the terminal
// test below expects it there.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Takes the bytes from the library directly, not from an archive written by the program, so they
// can serve as an independent original. An unknown name fails the test and gives empty bytes.
Bytes DemoEntry(const std::string& name) {
    for (const ArchiveMember& member : DemoArchiveMembers()) {
        if (member.Name == name) return member.Bytes;
    }
    ADD_FAILURE() << name << " is no demo entry";
    return {};
}

std::string TextOf(const std::string& path) {
    const Bytes bytes = testing::ReadAll(path);
    return {bytes.begin(), bytes.end()};
}

Bytes PaletteBytesOf(const Palette& palette) {
    const PaletteBytes bytes = EncodePalette(palette);
    return {bytes.begin(), bytes.end()};
}

// Indexed by default: the archive's 256 colours in order, one index fully transparent.
TEST(ExportVerb, PicturesAreIndexedInTheArchivePalette) {
    Palette own{};
    for (int i = 0; i < 256; ++i) own[static_cast<std::size_t>(i)] = MakeColour(i, 255 - i, 7);
    // Three wide and two high. Two opposite corners are painted, with the highest and the lowest
    // index; the other four pixels stay unpainted.
    IndexedSurface picture(3, 2);
    picture.SetPixel(0, 0, 255);
    picture.SetPixel(2, 1, 0);
    const testing::ScratchFolder folder;
    const std::string archive = folder.Write(
        "A.DAT", BuildArchiveBytes({{"GAME.PAL", PaletteBytesOf(own)}, {"S.SHP", BuildShpEntry({EncodePicture(picture)})}}));
    const CliResult result = RunCli({"export", archive, "S.SHP", folder.Path()});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    const PngPicture png = ReadPng(folder.File("S_0001.png"), 32768);
    ASSERT_EQ(png.Palette.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        // Entry 254 keeps its colour (254, 1, 7) and loses its alpha alone. The indices 255 and 0
        // are painted, so neither could stand for transparent.
        const PngPaletteEntry expected{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7,
                                       static_cast<std::uint8_t>(i == 254 ? 0 : 255)};
        EXPECT_EQ(png.Palette[i], expected) << i;
    }
    // Row by row: (0, 0) is 255, the four unpainted pixels take the transparent index, and (2, 1)
    // is 0.
    EXPECT_EQ(png.Pixels, (Bytes{255, 254, 254, 254, 254, 0}));
    // The manifest names the transparent index too, so the meaning of 254 is recorded outside the
    // PNG file as well.
    const std::string manifest = TextOf(folder.File("S.json"));
    EXPECT_NE(manifest.find("\"palette_source\": \"GAME.PAL\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("\"transparent_index\": 254"), std::string::npos) << manifest;
}

TEST(ImportVerb, TheExportedDemoEntryComesBackAndColoursAreMatchedAsAsked) {
    const testing::ScratchFolder folder;
    ASSERT_EQ(RunCli({"demo", folder.Path()}).ExitStatus, 0);
    const std::string archive = folder.File("PANZER2.DAT");
    // With --rgba the files hold colours and no indices, so the import has to find each index
    // again from its colour.
    ASSERT_EQ(RunCli({"export", archive, "EXPLODE.SHP", folder.File("boom"), "--rgba"}).ExitStatus, 0);
    const CliResult imported = RunCli({"import", folder.File("boom/EXPLODE.json"), folder.File("EXPLODE.SHP")});
    EXPECT_EQ(imported.ExitStatus, 0) << imported.Err;
    const Bytes original = DemoEntry("EXPLODE.SHP");
    EXPECT_EQ(imported.Out, folder.File("EXPLODE.SHP") + ": 20 pictures, " + std::to_string(original.size()) + " bytes\n");
    // Equality byte for byte: the round trip has to restore the encoding, not just the look of the
    // pictures.
    EXPECT_EQ(testing::ReadAll(folder.File("EXPLODE.SHP")), original);

    // One pixel repainted in a colour that the palette lacks.
    const std::string edited = folder.File("boom/EXPLODE_0007.png");
    // Replaces picture 7 by a file of a single pixel, so both its size and its colour are now
    // wrong.
    WritePng(edited, {1, 1, PngColours::Rgba, {}, {}},
             [](int, std::span<std::uint8_t> pixels) { std::copy_n(Bytes{1, 2, 3, 255}.begin(), 4, pixels.begin()); });
    const CliResult refused = RunCli({"import", folder.File("boom/EXPLODE.json"), folder.File("OTHER.SHP")});
    EXPECT_EQ(refused.ExitStatus, 1);
    // The size is reported and the missing colour is not, so one fault gives one line.
    EXPECT_EQ(Lines(refused.Err).size(), 1u);
    EXPECT_TRUE(refused.Err.starts_with("quilmark-cli: " + edited + ": the picture is 1 x 1 pixels")) << refused.Err;

    // A manifest written by hand may be a bare list of files. It states no size for the picture,
    // so this time the import gets as far as the colour. The path is relative to the manifest's
    // folder, not to the one the program runs in.
    const std::string manifest = folder.Write("one.json", "{\"pictures\": [\"boom/EXPLODE_0007.png\"]}");
    for (const char* mode : {"nearest", "dither"}) {
        const CliResult matched = RunCli({"import", manifest, folder.File("ONE.SHP"), "--mode", mode});
        EXPECT_EQ(matched.ExitStatus, 0) << matched.Err;
        // Both modes succeed but still say on standard error how many pixels were changed.
        EXPECT_EQ(matched.Err, "quilmark-cli: " + edited + ": 1 pixel changed colour\n") << mode;
    }
    // Without --mode a colour has to match exactly. The message gives the first such pixel's
    // position and its colour, 1, 2, 3 as #010203.
    const CliResult exact = RunCli({"import", manifest, folder.File("ONE.SHP")});
    EXPECT_EQ(exact.ExitStatus, 1);
    EXPECT_EQ(exact.Err, "quilmark-cli: " + edited +
                             ": 1 pixel has a colour that the palette does not have: (0, 0) #010203; nearest or dither "
                             "matching takes the nearest palette colours instead\n");
}

TEST(ExportAllVerb, EveryEntryInAFolderOfItsOwnAndFailuresListedAtTheEnd) {
    Bytes noPictures = BuildShpEntry({testing::SolidPicture(2, 2, 1)});
    // Sets the picture count to 0, as the message expected below confirms, and leaves the entry
    // otherwise intact.
    noPictures[4] = 0;
    const testing::ScratchFolder folder;
    const std::string archive = folder.Write(
        "A.DAT", BuildArchiveBytes({{"TANK.SHP", BuildShpEntry({testing::SolidPicture(2, 2, 1)})},
                                    {"BAD.SHP", noPictures},
                                    {"TANK.OLD.SHP", BuildShpEntry({testing::SolidPicture(1, 1, 2)})},
                                    {"README.TXT", testing::Bytes("text")}}));
    testing::CliSetting onTerminal;
    // The progress line is checked here, with its carriage return and its sequence that erases the
    // line.
    onTerminal.ErrorsToTerminal = true;
    const CliResult result = RunCli({"export-all", archive, folder.File("out")}, onTerminal);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_TRUE(result.Err.starts_with("\r\x1b[KExporting 3 sprite entries")) << result.Err;
    // Each redraw of the progress line erases it first. The text after the last erase, 3
    // characters long, is thus what remains on the screen.
    const std::string tail = result.Err.substr(result.Err.rfind("\x1b[K") + 3);
    // The terminal turns each line feed into a carriage return and a line feed, hence the \r at
    // the ends. TANK.OLD.SHP is cut at its first dot and so has the stem TANK as well. README.TXT
    // is no sprite entry, which makes the total 3 and not 4.
    EXPECT_EQ(Lines(tail), (std::vector<std::string>{
                               "quilmark-cli: " + archive + ": TANK.OLD.SHP: exported into " + folder.File("out/TANK-2") +
                                   ", since another sprite entry has the stem \"TANK\"\r",
                               "quilmark-cli: " + archive + ": BAD.SHP: the picture count 0 is out of range (1 to 5000)\r",
                               "quilmark-cli: " + archive + ": 1 of 3 sprite entries was not exported whole\r"}));
    // BAD has a folder although its export failed.
    EXPECT_EQ(testing::FolderNames(folder.File("out")), (std::vector<std::string>{"BAD", "TANK", "TANK-2"}));
    // The folder's name alone gets the suffix; the files in it keep the plain stem.
    EXPECT_EQ(testing::FolderNames(folder.File("out/TANK-2")), (std::vector<std::string>{"TANK.json", "TANK_0001.png"}));

    const std::string good = folder.Write("B.DAT", BuildArchiveBytes({{"TANK.SHP", BuildShpEntry({testing::SolidPicture(2, 2, 1)})}}));
    const CliResult fine = RunCli({"export-all", good, folder.File("good")});
    EXPECT_EQ(fine.ExitStatus, 0) << fine.Err;
    // With one entry and one file the summary uses the singular, and it goes to standard output.
    EXPECT_EQ(fine.Out, folder.File("good") + ": 1 sprite entry, 1 PNG file\n");
}

// The same facts as the lines of text, names as UTF-8; controls escaped, DEL and C1 ones included.
TEST(JsonForms, ListAndInfoPrintOneArray) {
    const testing::ScratchFolder folder;
    // The first picture has two rows: 04 07 00 paints two pixels and ends row 0, and the last 00
    // ends row 1 with nothing painted. The second starts at column 5 and ends at 3, so it is
    // empty.
    const Bytes sprite = BuildShpEntry({{testing::Header(1, 3, 0, 0, 3, 1), {0x04, 0x07, 0x00, 0x00}},
                                        {testing::Header(1, 3, 5, 0, 3, 1), {}}});
    const std::string archive =
        folder.Write("A.DAT", BuildArchiveBytes({{"\xC4RGER.SHP", sprite}, {"A\x1B\x7F\x85.TXT", Bytes(3, 1)}}));
    const CliResult list = RunCli({"list", archive, "--json"});
    EXPECT_EQ(list.ExitStatus, 0) << list.Err;
    EXPECT_EQ(list.Out,
              "[\n"
              "  {\"index\":0,\"offset\":55,\"size\":" + std::to_string(sprite.size()) + ",\"name\":\"\xC3\x84RGER.SHP\"},\n"
              "  {\"index\":1,\"offset\":" + std::to_string(55 + sprite.size()) +
                  ",\"size\":3,\"name\":\"A\\u001b\\u007f\\u0085.TXT\"}\n"
              "]\n");
    const CliResult info = RunCli({"info", archive, "#0", "--json"});
    EXPECT_EQ(info.ExitStatus, 0) << info.Err;
    // Here rows come before cols and both starts before both ends, unlike the columns of the text
    // form. Readers should go by the key, not by the position.
    EXPECT_EQ(info.Out,
              "[\n"
              "  {\"number\":1,\"rows\":1,\"cols\":3,\"col_start\":0,\"row_start\":0,\"col_end\":3,\"row_end\":1,\"state\":\"ok\"},\n"
              "  {\"number\":2,\"rows\":1,\"cols\":3,\"col_start\":5,\"row_start\":0,\"col_end\":3,\"row_end\":1,\"state\":\"empty\"}\n"
              "]\n");
}

}  // namespace
}  // namespace quilmark
