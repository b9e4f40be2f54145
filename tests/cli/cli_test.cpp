/*
 * Runs the built program on archives made in scratch folders and compares its exit status, its two
 * output streams and the files it leaves behind. The tests share small builders for sprite
 * entries, some damaged on purpose, and nothing is kept from one test to the next. They pin the
 * exit statuses as a contract: 0 for success, 1 for work that failed wholly or in part, 2 for
 * wrong usage. Messages are compared as text, often in full, so a change of wording in the program
 * shows up here.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "archive/dat_writer.h"
#include "archive/palette.h"
#include "cli_runner.h"
#include "scratch_folder.h"
#include "shared/little_endian.h"
#include "sprite_fixtures.h"
#include "sprite/shp_encoder.h"
#include "sprite/shp_format.h"

namespace quilmark {
namespace {

using testing::CliResult;
using testing::RunCli;
using Bytes = std::vector<std::uint8_t>;

// rows and cols are the last row and column, not counts: Picture(1, 3, ...) is exported 4 pixels
// wide and 2 high. The end values are inclusive as well. Note the order: rows come before cols,
// but in the bounds the column comes before the row.
EncodedPicture Picture(int rows, int cols, int colStart, int rowStart, int colEnd, int rowEnd, Bytes codes = {}) {
    return {testing::Header(rows, cols, colStart, rowStart, colEnd, rowEnd), std::move(codes)};
}

// The worked example: indices 0A 0B in row 0, then a skip and two pixels of 07 in row 1.
EncodedPicture WorkedExample() {
    // 05 is followed by the two indices 0A and 0B, and 00 ends row 0. In row 1, 01 01 skips one
    // pixel, 04 07 paints 07 twice and 00 ends the row. Pixels (2, 0), (3, 0), (0, 1) and (3, 1)
    // stay unpainted.
    return Picture(1, 3, 0, 0, 3, 1, {0x05, 0x0A, 0x0B, 0x00, 0x01, 0x01, 0x04, 0x07, 0x00});
}

// Moves picture `number`'s header far past the entry's end.
Bytes WithPictureOutside(Bytes entry, int number) {
    // Numbers count from 1, so picture 4 has its table row after the header and three other rows.
    // The entry must hold at least that many pictures, as nothing is checked here. The entry is a
    // copy, so the caller's bytes stay intact.
    WriteInt32LE(entry.data() + kShpHeaderSize + (number - 1) * kShpTableEntrySize, 100000);
    return entry;
}

// A line feed at the very end adds no empty line: "a\nb\n" gives two lines, and empty text gives
// none. This makes the size usable as a count of messages.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(ListVerb, OneTabSeparatedLinePerEntry) {
    const testing::ScratchFolder folder;
    const std::string archive = folder.Write("A.DAT", BuildArchiveBytes({{"a.shp", Bytes(10, 1)},
                                                                         {"MY FILE.SHP", Bytes(3, 2)},
                                                                         {"\xE4rger.txt", {}},
                                                                         {"GAME.PAL", Bytes(1024, 0)}}));
    const CliResult result = RunCli({"list", archive});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    // Each offset is the one before plus the size before: 89 + 10 = 99, 99 + 3 = 102. An entry
    // without bytes therefore shares its offset with the next one. Names come out in capitals and
    // without spaces, and the byte E4 comes out as the UTF-8 form of its capital, C3 84.
    EXPECT_EQ(result.Out,
              "0\t89\t10\tA.SHP\n"
              "1\t99\t3\tMYFILE.SHP\n"
              "2\t102\t0\t\xC3\x84RGER.TXT\n"
              "3\t102\t1024\tGAME.PAL\n");
    EXPECT_EQ(result.Err, "");

    // Control characters in names never reach the terminal raw.
    const CliResult hostile =
        RunCli({"list", folder.Write("H.DAT", BuildArchiveBytes({{"\x1B]0;X\x07", {}}, {"\x9B" "2J", {}}}))});
    EXPECT_EQ(hostile.ExitStatus, 0) << hostile.Err;
    // Both entries are empty and so both start at 55. The byte 9B is a control character too,
    // although it lies above the ASCII range. Its literal in the input is split because a hex
    // escape would otherwise take in the 2 that follows.
    EXPECT_EQ(hostile.Out, "0\t55\t0\t\\x1B]0;X\\x07\n1\t55\t0\t\\x9B2J\n");

    // An archive without entries is valid: it lists as nothing and does not count as a failure.
    const CliResult empty = RunCli({"list", folder.Write("EMPTY.DAT", BuildArchiveBytes({}))});
    EXPECT_EQ(empty.ExitStatus, 0);
    EXPECT_EQ(empty.Out, "");
}

TEST(InfoVerb, OneLinePerPictureWithItsJudgement) {
    // Picture 2 starts at column 4 but ends at 3. Picture 3 ends at column 4, though its last
    // column is 3. Picture 5 has its rows reversed, 3 to 2, and no codes.
    const Bytes sprite =
        WithPictureOutside(BuildShpEntry({WorkedExample(), Picture(1, 3, 4, 0, 3, 1), Picture(1, 3, 0, 0, 4, 1),
                                          Picture(0, 0, 0, 0, 0, 0), Picture(5, 9, 0, 3, 9, 2)}),
                           4);
    const testing::ScratchFolder folder;
    const std::string archive =
        folder.Write("A.DAT", BuildArchiveBytes({{"README.TXT", Bytes{'h', 'i'}}, {"SPRITES.SHP", sprite}}));
    // The fields are number, cols, rows, first and last column, first and last row, then the
    // state, which is not the order Picture takes them in. Reversed columns make a picture empty,
    // while the reversed rows of picture 5 still count as ok. Picture 4 has no readable header,
    // hence the dashes; the pictures after it are still listed.
    const std::string expected =
        "1\t3\t1\t0\t3\t0\t1\tok\n"
        "2\t3\t1\t4\t3\t0\t1\tempty\n"
        "3\t3\t1\t0\t4\t0\t1\tformat-errors\n"
        "4\t-\t-\t-\t-\t-\t-\tinvalid-position\n"
        "5\t9\t5\t0\t9\t3\t2\tok\n";
    // An entry is found whatever the case of its name and with spaces around it. The form #1
    // counts from 0, so it means the second entry.
    for (const char* entry : {"SPRITES.SHP", " sprites.shp ", "Sprites.Shp", "#1"}) {
        const CliResult result = RunCli({"info", archive, entry});
        EXPECT_EQ(result.ExitStatus, 0) << entry << ": " << result.Err;
        EXPECT_EQ(result.Out, expected) << entry;
    }
}

Bytes PaletteBytesOf(const Palette& palette) {
    const PaletteBytes bytes = EncodePalette(palette);
    return {bytes.begin(), bytes.end()};
}

// Has the layout of RgbaImage::At with full alpha, so the two compare directly: MakeColour(10,
// 245, 7) gives 0x0AF507FF.
std::uint32_t Opaque(const Palette& palette, int index) {
    const ColourValue colour = palette[static_cast<std::size_t>(index)];
    return static_cast<std::uint32_t>(RedOf(colour)) << 24 | static_cast<std::uint32_t>(GreenOf(colour)) << 16 |
           static_cast<std::uint32_t>(BlueOf(colour)) << 8 | 0xFF;
}

// A set, because a directory is read in no fixed order. Subfolders would be included, so a
// comparison with the expected names also catches stray files.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
}

TEST(ExportVerb, WithRgbaEveryPictureIsAnRgbaPngInTheArchivePalette) {
    Palette builtin{};
    LoadBuiltinPalette(builtin);
    Palette own{};
    // No two indices share a colour, so a pixel painted with the wrong index cannot pass
    // unnoticed.
    for (int i = 0; i < 256; ++i) own[static_cast<std::size_t>(i)] = MakeColour(i, 255 - i, 7);

    const Bytes sprite = BuildShpEntry({
        WorkedExample(),
        // index 0 is painted; the run spills two pixels past the right edge
        Picture(0, 2, 0, 0, 2, 0, {0x02, 0x00, 0x01, 0x01, 0x06, 0x09, 0x00}),
        Picture(3, 4, 5, 0, 4, 3),  // empty
        Picture(1, 3, 0, 0, 3, 2),  // format errors
        Picture(0, 0, 0, 0, 0, 0, {0x02, 0x0A, 0x00}),
    });
    struct Case {
        const char* what;
        std::vector<ArchiveMember> members;
        // A reference, so the palettes declared above must outlive the cases.
        const Palette& palette;
    };
    const Case cases[] = {
        {"archive palette", {{"GAME.PAL", PaletteBytesOf(own)}, {"MY TANK.SHP", sprite}}, own},
        {"built-in palette", {{"MY TANK.SHP", sprite}}, builtin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ScratchFolder folder;
        const std::string archive = folder.Write("A.DAT", BuildArchiveBytes(c.members));
        const std::string out = folder.File("out/pictures");  // made by the verb
        const CliResult result = RunCli({"export", archive, "my tank.shp", out, "--rgba"});
        EXPECT_EQ(result.ExitStatus, 0) << result.Err;
        // A picture with format errors is reported and left out, yet the status stays 0. The files
        // keep their picture numbers, so 0004 is missing rather than reused. Their names also keep
        // the space that the message drops from the entry's name.
        EXPECT_EQ(result.Err, "quilmark-cli: " + archive + ": MYTANK.SHP picture 4: format errors, no file written\n");
        EXPECT_EQ(FilesIn(out), (std::set<std::string>{"MY TANK_0001.png", "MY TANK_0002.png", "MY TANK_0003.png",
                                                       "MY TANK_0005.png", "MY TANK.json"}));

        const testing::RgbaImage first = testing::ReadPng(out + "/MY TANK_0001.png");
        EXPECT_EQ(first.ColourType, 6);
        // The sizes are asserted, not just expected, because At would read outside the pixels of a
        // smaller picture.
        ASSERT_EQ(first.Width, 4);
        ASSERT_EQ(first.Height, 2);
        EXPECT_EQ(first.At(0, 0), Opaque(c.palette, 0x0A));
        EXPECT_EQ(first.At(1, 0), Opaque(c.palette, 0x0B));
        // Unpainted pixels are zero in all four bytes, colour as well as alpha.
        EXPECT_EQ(first.At(2, 0), 0u);
        EXPECT_EQ(first.At(0, 1), 0u);
        EXPECT_EQ(first.At(1, 1), Opaque(c.palette, 7));
        EXPECT_EQ(first.At(2, 1), Opaque(c.palette, 7));
        EXPECT_EQ(first.At(3, 1), 0u);

        const testing::RgbaImage second = testing::ReadPng(out + "/MY TANK_0002.png");
        ASSERT_EQ(second.Width, 3);
        ASSERT_EQ(second.Height, 1);
        // Index 0 is a colour like the others here: what makes a pixel transparent is that nothing
        // painted it.
        EXPECT_EQ(second.At(0, 0), Opaque(c.palette, 0));
        EXPECT_EQ(second.At(1, 0), 0u);
        // The run starts at column 2, the last one, so one of its three pixels is kept and two are
        // cut off.
        EXPECT_EQ(second.At(2, 0), Opaque(c.palette, 9));

        // An empty picture still gets a file of its full size: last column 4 and last row 3 make 5
        // x 4 pixels, or 80 zero bytes.
        const testing::RgbaImage empty = testing::ReadPng(out + "/MY TANK_0003.png");
        EXPECT_EQ(empty.Width, 5);
        EXPECT_EQ(empty.Height, 4);
        EXPECT_EQ(empty.Pixels, Bytes(5 * 4 * 4, 0));
    }
}

TEST(ExportVerb, ALinkWhereAPictureGoesIsReplacedNotFollowed) {
    const testing::ScratchFolder folder;
    const testing::ScratchFolder outside;
    const std::string victim = outside.Write("victim", "keep me");
    const std::string archive = folder.Write("A.DAT", BuildArchiveBytes({{"T.SHP", BuildShpEntry({WorkedExample()})}}));
    std::filesystem::create_directory(folder.File("out"));
    std::filesystem::create_symlink(victim, folder.File("out/T_0001.png"));
    const CliResult result = RunCli({"export", archive, "T.SHP", folder.File("out")});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    // Checked on its own, because ReadPng would follow a link and find the same picture at its
    // target. The victim's bytes then show that nothing was written through the link.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.File("out/T_0001.png")));
    EXPECT_EQ(testing::ReadPng(folder.File("out/T_0001.png")).Width, 4);
    EXPECT_EQ(testing::ReadAll(victim), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
}

TEST(ExportVerb, AnInvalidPositionEndsTheExport) {
    const testing::ScratchFolder folder;
    // Pictures 1 and 3 are intact. That the third is missing afterwards can only come from the
    // export having stopped at the second.
    const Bytes sprite = WithPictureOutside(BuildShpEntry({WorkedExample(), WorkedExample(), WorkedExample()}), 2);
    const std::string archive = folder.Write("A.DAT", BuildArchiveBytes({{"UNITS.SHP", sprite}}));
    const CliResult result = RunCli({"export", archive, "#0", folder.Path()});
    EXPECT_EQ(result.ExitStatus, 1);
    // The entry was asked for as #0, but messages and file names use its name.
    EXPECT_TRUE(StartsWith(result.Err, "quilmark-cli: " + archive + ": UNITS.SHP picture 2: ")) << result.Err;
    EXPECT_EQ(Lines(result.Err).size(), 1u);
    // What was written before the failure stays in the folder.
    EXPECT_TRUE(std::filesystem::exists(folder.File("UNITS_0001.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("UNITS_0003.png")));
}

// Header fields alone may claim 32768 x 32768 pixels; such pictures are refused at once, named with
// their size, and the others are still written.
TEST(ExportVerb, PicturesOverThePixelLimitAreRefusedAndTheExportGoesOn) {
    const Bytes tooLarge = testing::PictureBytes(Picture(32767, 32767, 0, 0, 10, 10, {0x02, 0x01, 0x00}));
    // One column over the limit: 8193 x 8192 is 67117056 pixels, 8192 more than allowed. A picture
    // of exactly 8192 x 8192 passes this check, as the memory test below relies on.
    const Bytes justOver = testing::PictureBytes(Picture(8191, 8192, 0, 0, 0, 0, {0x02, 0x01, 0x00}));
    // Starts after it ends and so paints nothing, yet its size alone gets it refused.
    const Bytes emptyAndLarge = testing::PictureBytes(Picture(32767, 32767, 32767, 32767, 0, 0));
    const Bytes small = testing::PictureBytes(WorkedExample());
    Bytes pictures = tooLarge;
    // Gives the offset, counted from the start of the entry, at which the picture is about to be
    // appended. The size must be taken before the insert, or the offset would point behind the
    // picture.
    const auto offsetOf = [&](const Bytes& picture) {
        const auto offset = static_cast<std::int32_t>(kShpHeaderSize + 6 * kShpTableEntrySize + pictures.size());
        pictures.insert(pictures.end(), picture.begin(), picture.end());
        return offset;
    };
    const std::int32_t first = kShpHeaderSize + 6 * kShpTableEntrySize;
    // Pictures 1, 2 and 5 share the bytes at first, so six pictures need four stored ones. A
    // braced list is evaluated from left to right, so the offsets follow the order in which the
    // pictures are appended.
    const std::vector<std::int32_t> table = {first, first, offsetOf(justOver), offsetOf(emptyAndLarge), first,
                                             offsetOf(small)};
    const testing::ScratchFolder folder;
    const std::string archive =
        folder.Write("A.DAT", BuildArchiveBytes({{"HUGE.SHP", testing::ShpEntryWithTable(6, table, pictures)}}));
    const CliResult result = RunCli({"export", archive, "HUGE.SHP", folder.File("out")});
    // Unlike format errors, a refused size makes the whole run count as failed, even though the
    // sixth picture is written.
    EXPECT_EQ(result.ExitStatus, 1);
    const std::string picture = "quilmark-cli: " + archive + ": HUGE.SHP picture ";
    const std::string overLimit = " pixels, more than the 67108864 an exported picture may have; no file written";
    EXPECT_EQ(Lines(result.Err), (std::vector<std::string>{
                                     picture + "1: 32768 x 32768" + overLimit,
                                     picture + "2: 32768 x 32768" + overLimit,
                                     picture + "3: 8193 x 8192" + overLimit,
                                     picture + "4: 32768 x 32768" + overLimit,
                                     picture + "5: 32768 x 32768" + overLimit,
                                     "quilmark-cli: " + archive + ": HUGE.SHP: 5 of 6 pictures were not written",
                                 }));
    // The picture keeps its number 6, and the manifest is written although five pictures are
    // missing.
    EXPECT_EQ(FilesIn(folder.File("out")), (std::set<std::string>{"HUGE_0006.png", "HUGE.json"}));
}

TEST(ExportVerb, PictureThatDoesNotFitInMemoryIsNamedAndTheExportGoesOn) {
    const testing::ScratchFolder folder;
    // Last row and column 8191 make 8192 x 8192 = 67108864 pixels, exactly the limit, so the size
    // check lets the picture through and the allocation is what fails.
    const Bytes sprite = BuildShpEntry({Picture(8191, 8191, 0, 0, 0, 0, {0x02, 0x01, 0x00}), WorkedExample()});
    const std::string archive = folder.Write("A.DAT", BuildArchiveBytes({{"BIG.SHP", sprite}}));
    testing::CliSetting setting;
    // The limit covers the whole address space, the program's own code and libraries included. It
    // has to stay below 128 MiB and still leave room for the small second picture.
    setting.MemoryLimitKiB = 100 * 1024;  // the 8192 x 8192 picture needs 128 MiB
    const CliResult result = RunCli({"export", archive, "BIG.SHP", folder.File("out")}, setting);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(Lines(result.Err),
              (std::vector<std::string>{
                  "quilmark-cli: " + archive + ": BIG.SHP picture 1: not enough memory for its 8192 x 8192 pixels; no file written",
                  "quilmark-cli: " + archive + ": BIG.SHP: 1 of 2 pictures was not written"}));
    EXPECT_EQ(FilesIn(folder.File("out")), (std::set<std::string>{"BIG_0002.png", "BIG.json"}));
}

// Running out of memory ends the verb with a message naming the file it was working on.
TEST(Verbs, RunningOutOfMemoryIsAMessageNotACrash) {
    const testing::ScratchFolder folder;
    const std::string archive = folder.Write("A.DAT", BuildArchiveBytes({{"T.SHP", BuildShpEntry({WorkedExample()})}}));
    std::string longest;  // the most a list may hold: 32768 lines of 255 bytes
    // Each line takes 257 bytes with its line end, so the list is 32768 * 257 = 8421376 bytes, a
    // little over 8 MiB.
    for (int line = 0; line < 32768; ++line) longest += std::string(255, 'N') + "\r\n";
    const std::string list = folder.Write("list.txt", longest);
    const std::string report = folder.File("report.txt");
    testing::CliSetting setting;
    // Has to be enough for the program to start and to print its message, but too little for the
    // comparison. A program that grows may need another value here.
    setting.MemoryLimitKiB = 24 * 1024;
    const CliResult result = RunCli({"compare", archive, list, report}, setting);
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Err, "quilmark-cli: " + list + ": not enough memory to compare the archive with this list; " +
                              report + " was not written\n");
    // A failed comparison leaves no partial report behind.
    EXPECT_FALSE(std::filesystem::exists(report));
}

TEST(Verbs, UsageErrorsExitWithStatusTwo) {
    // The test creates none of the files named here. Status 2 instead of 1 therefore shows that
    // the arguments are judged before a file is opened.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list"},
        {"list", "A.DAT", "extra"},
        {"list", "--bogus", "A.DAT"},
        {"info", "A.DAT"},
        {"export", "A.DAT", "TANK.SHP"},
        {"export-all", "A.DAT"},
        {"import", "M.json"},
        {"import", "M.json", "OUT.SHP", "--mode", "closest"},
        {"demo"},
    };
    for (const auto& arguments : cases) {
        const CliResult result = RunCli(arguments);
        // The leading colons are needed: inside this namespace, plain testing means
        // quilmark::testing.
        const std::string what = ::testing::PrintToString(arguments);
        EXPECT_EQ(result.ExitStatus, 2) << what;
        EXPECT_TRUE(StartsWith(result.Err, "quilmark-cli: ")) << what << ": " << result.Err;
        EXPECT_EQ(result.Out, "") << what;
    }
}

TEST(Verbs, EachVerbHasHelp) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, "export"},           {{"list", "--help"}, "ARCHIVE"}, {{"info", "--help"}, "ENTRY"},
        {{"export", "--help"}, "OUTDIR"}, {{"demo", "--help"}, "DIR"},   {{"export-all", "--help"}, "--rgba"},
        {{"import", "--help"}, "--mode"},
    };
    // Help goes to standard output with status 0, even where the verb's required arguments are
    // absent.
    for (const auto& [arguments, mention] : cases) {
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.ExitStatus, 0) << arguments[0];
        EXPECT_NE(result.Out.find(mention), std::string::npos) << result.Out;
    }
}

TEST(Verbs, FailuresExitWithStatusOneAndNameTheArchive) {
    const testing::ScratchFolder folder;
    const std::string archive = folder.Write(
        "A.DAT", BuildArchiveBytes({{"NOTES.TXT", Bytes(20, 'x')}, {"T.SHP", BuildShpEntry({WorkedExample()})}}));
    Bytes zeroCount = BuildArchiveBytes({});
    // An archive without entries lists without error, so its stored count is not 0. Writing 0 over
    // it makes the file invalid.
    WriteInt32LE(zeroCount.data(), 0);
    const std::string bad = folder.Write("BAD.DAT", zeroCount);
    const std::string missing = folder.File("MISSING.DAT");
    // Opening a named pipe for reading normally waits for a writer, and none ever comes here. The
    // verbs have to recognise the pipe first, or the run would hang instead of failing.
    const std::string fifo = folder.File("FIFO.DAT");
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // after "quilmark-cli: "
    };
    // Each message is compared as a beginning, so its tail may vary. The index 99999999999 does
    // not fit in 32 bits and must be named as typed, not wrapped round to a smaller one. The last
    // case gives an existing file as the output folder.
    const Case cases[] = {
        {{"list", missing}, missing + ": cannot open: no such file or directory"},
        {{"export", missing, "T.SHP", folder.Path()}, missing + " is not found"},
        {{"list", bad}, bad + ": the record count 0 is out of range (1 to 32768)"},
        {{"list", fifo}, fifo + " is not a file"},
        {{"compare", archive, fifo, folder.File("report.txt")}, fifo + " is not a file"},
        {{"put", archive, fifo}, fifo + " is not a file"},
        {{"info", archive, "X.SHP"}, archive + ": there is no entry named \"X.SHP\""},
        {{"info", archive, "#2"}, archive + ": there is no entry #2 (the archive has 2 entries, #0 to #1)"},
        {{"info", archive, "#99999999999"}, archive + ": there is no entry #99999999999"},
        {{"info", archive, "notes.txt"}, archive + ": NOTES.TXT: the picture count"},
        {{"export", archive, "T.SHP", archive}, archive + ": cannot create the folder: not a directory"},
    };
    for (const Case& c : cases) {
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.ExitStatus, 1) << c.message;
        EXPECT_TRUE(StartsWith(result.Err, "quilmark-cli: " + c.message)) << result.Err;
        EXPECT_EQ(Lines(result.Err).size(), 1u) << result.Err;
        EXPECT_EQ(result.Out, "");
    }
}

// A path holding a terminal's title sequence and a line feed reaches stdout and stderr escaped,
// once, on a single line, whether a verb prints it as a result or a message names it.
TEST(Verbs, PathsInResultsAndMessagesAreShownEscapedOnOneLine) {
    const testing::ScratchFolder scratch;
    const std::string folder = "x\x1B]0;X\x07\nY";
    const std::string hostile = scratch.File(folder);
    // Each control byte turns into a backslash, an x and two hex digits: the line feed 0A becomes
    // the four characters \x0A.
    const std::string shown = scratch.File("x\\x1B]0;X\\x07\\x0AY");
    std::filesystem::create_directory(hostile);
    const std::string archive = scratch.Write("A.DAT", BuildArchiveBytes({{"A.SHP", Bytes(3, 1)}}));
    Bytes zeroCount = BuildArchiveBytes({});
    WriteInt32LE(zeroCount.data(), 0);
    const std::string bad = scratch.Write(folder + "/BAD.DAT", zeroCount);
    const std::string empty = scratch.Write(folder + "/EMPTY.TXT", "");
    const std::string manifest = scratch.Write(folder + "/M.json", "{");
    const struct {
        std::vector<std::string> Arguments;
        int ExitStatus;
        std::string Shown;  // on stdout for status 0, else on stderr after "quilmark-cli: "
    } cases[] = {
        {{"list", bad}, 1, shown + "/BAD.DAT: the record count 0"},
        {{"compare", archive, empty, scratch.File("R.TXT")}, 1, shown + "/EMPTY.TXT: the list is empty"},
        {{"import", manifest, scratch.File("O.SHP")}, 1, shown + "/M.json: is not valid JSON"},
        {{"compare", archive, archive, hostile + "/R.TXT"}, 0, shown + "/R.TXT"},
        {{"save-list", archive, hostile + "/L.TXT"}, 0, "A list of all files in panzer2.dat are saved in " + shown + "/L.TXT"},
        {{"demo", hostile}, 0, shown + "/PANZER2.DAT"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.Arguments);
        EXPECT_EQ(result.ExitStatus, c.ExitStatus) << c.Shown << result.Err;
        // Success prints the path as a result on standard output; a failure names it on standard
        // error behind the program's prefix.
        const std::string& printed = c.ExitStatus == 0 ? result.Out : result.Err;
        EXPECT_TRUE(printed.starts_with((c.ExitStatus == 0 ? "" : "quilmark-cli: ") + c.Shown)) << printed;
        // An unescaped line feed from the folder's name would make this count 2.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_EQ(std::count_if(printed.begin(), printed.end(), [](char b) { return b == '\x1B' || b == '\x07'; }), 0)
            << printed;
    }
}

TEST(DemoVerb, WritesAnArchiveThatListsAndExports) {
    const testing::ScratchFolder folder;
    const std::string demo = folder.File("new/demo");
    const CliResult written = RunCli({"demo", demo});
    // Asserted, because the later steps have nothing to read without the archive.
    ASSERT_EQ(written.ExitStatus, 0) << written.Err;
    const std::string archive = demo + "/PANZER2.DAT";
    ASSERT_TRUE(std::filesystem::exists(archive));

    const CliResult listed = RunCli({"list", archive});
    EXPECT_EQ(listed.ExitStatus, 0) << listed.Err;
    std::set<std::string> names;
    // The name is the last field, so it begins right after the last tab.
    for (const std::string& line : Lines(listed.Out)) names.insert(line.substr(line.rfind('\t') + 1));
    for (const char* name : {"GAME.PAL", "TANK.SHP", "README.TXT"}) EXPECT_EQ(names.count(name), 1u) << name;

    const CliResult info = RunCli({"info", archive, "TANK.SHP"});
    EXPECT_EQ(info.ExitStatus, 0) << info.Err;
    const std::vector<std::string> pictures = Lines(info.Out);
    // A lower bound, so that the demo sprite may gain pictures without breaking the test.
    EXPECT_GE(pictures.size(), 24u);
    for (const std::string& line : pictures) EXPECT_TRUE(line.ends_with("\tok")) << line;

    const CliResult exported = RunCli({"export", archive, "TANK.SHP", folder.File("tank")});
    EXPECT_EQ(exported.ExitStatus, 0) << exported.Err;
    // Holds because each picture was found ok above: one PNG file for each of them.
    EXPECT_EQ(FilesIn(folder.File("tank")).size(), pictures.size() + 1);  // and the manifest
}

}  // namespace
}  // namespace quilmark
