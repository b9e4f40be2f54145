/*
 * Checks the DAT format from both sides: the writer's bytes against directories laid out by hand,
 * and the reader against sound and damaged ones. A directory is a count and 17-byte records, the
 * last of which is the end record; an entry's size is the next record's offset minus its own.
 * Further tests cover the palette, stored as four bytes per cell, and OpenArchive, which brings
 * directory and palette together in one ArchiveState and must leave that state alone on failure.
 * The last test checks that messages escape control characters in paths and names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "archive/archive_state.h"
#include "archive/dat_directory_reader.h"
#include "archive/dat_writer.h"
#include "archive/entry_data.h"
#include "error_message.h"
#include "shared/binary_file.h"
#include "scratch_folder.h"
#include "shared/quilmark_error.h"

namespace quilmark {
namespace {

using testing::AppendInt32;
using testing::Bytes;
using testing::ErrorMessageOf;
using testing::ScratchFolder;

// Starts from all zeros and copies at most the 13 bytes of the field, so short names are padded
// and long ones cut. A name that fills the field has no zero at its end.
NameField Field(std::string_view raw) {
    NameField field{};
    std::memcpy(field.data(), raw.data(), std::min(raw.size(), field.size()));
    return field;
}

std::vector<std::uint8_t> Filled(std::size_t size, std::uint8_t value) { return std::vector<std::uint8_t>(size, value); }

// A directory written by hand: count, then (offset, 13-byte name) records.
std::vector<std::uint8_t> RawDirectory(std::int32_t count, const std::vector<std::pair<std::int32_t, std::string>>& records) {
    std::vector<std::uint8_t> bytes;
    AppendInt32(bytes, count);
    for (const auto& [offset, name] : records) {
        AppendInt32(bytes, offset);
        const NameField field = Field(name);
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    return bytes;
}

TEST(DatWriter, TwoEntryArchiveHasTheDocumentedLayout) {
    const std::vector<std::uint8_t> bytes =
        BuildArchiveBytes({{"A.SHP", Filled(10, 0xAA)}, {"GAME.PAL", Filled(1024, 0x55)}});
    // The data starts at 4 + 3 * 17 = 55. A.SHP has 10 bytes, so GAME.PAL starts at 65, and its
    // 1024 bytes end at 1089. The end record holds that last offset, which is also the length of
    // the file.
    std::vector<std::uint8_t> expected = RawDirectory(3, {{55, "A.SHP"}, {65, "GAME.PAL"}, {1089, ""}});
    ASSERT_EQ(expected.size(), 55u);
    expected.insert(expected.end(), 10, 0xAA);
    expected.insert(expected.end(), 1024, 0x55);
    EXPECT_EQ(bytes, expected);
}

TEST(DatWriter, EmptyArchiveIsTwentyOneBytes) {
    EXPECT_EQ(BuildArchiveBytes({}), RawDirectory(1, {{21, ""}}));
}

TEST(DatWriter, StoredNames) {
    struct Case {
        const char* fileName;
        // A string_view keeps its length, whereas a plain C string would stop at the first zero
        // inside the name. Outer blanks are dropped, inner ones become zeros, letters are
        // upper-cased as Latin-1 (E9 becomes C9), and byte 14 onwards is cut off.
        std::string_view stored;
    };
    using namespace std::string_view_literals;
    for (const Case& c : {Case{"my file.pal", "MY\0FILE.PAL\0\0"sv}, Case{"  a.shp ", "A.SHP\0\0\0\0\0\0\0\0"sv},
                          Case{"abcdefghij.shp", "ABCDEFGHIJ.SH"sv}, Case{"\xE9t\xE9.txt", "\xC9T\xC9.TXT\0\0\0\0\0\0"sv}}) {
        EXPECT_EQ(StoredName(c.fileName), Field(c.stored)) << c.fileName;
    }
}

// Planning needs only names and sizes, so the limits can be tried without creating files of
// gigabytes.
TEST(DatWriter, RefusesWhatTheFormatCannotHold) {
    std::vector<PlannedFile> tooMany(kMaxBuildEntries + 1, PlannedFile{"x", 0});
    tooMany.back().Name = "last.shp";
    EXPECT_THROW(PlanDirectory(tooMany), QuilmarkError);
    EXPECT_NO_THROW(PlanDirectory(std::vector<PlannedFile>(kMaxBuildEntries, PlannedFile{"x", 0})));
    const std::string huge =
        ErrorMessageOf([] { PlanDirectory({{"small", 10}, {"huge.shp", std::int64_t{1} << 31}}); });
    EXPECT_EQ(huge, "huge.shp: a file of 2147483648 bytes is too large for an archive (less than 2 GiB)");
    // Each file of 1 GiB would fit alone; it is the sum, 2 GiB before the directory is even
    // counted, that is refused.
    EXPECT_THROW(PlanDirectory({{"a", 0x40000000}, {"b", 0x40000000}}), QuilmarkError);
    // One file needs two records, its own and the end record, so 38 bytes go to the directory. The
    // file may fill the rest exactly, and the next line shows that one byte more is too many.
    EXPECT_NO_THROW(PlanDirectory({{"a", kMaxArchiveLength - FirstDataOffset(2)}}));
    EXPECT_THROW(PlanDirectory({{"a", kMaxArchiveLength - FirstDataOffset(2) + 1}}), QuilmarkError);
}

// The two texts treat zeros differently. The list text leaves them out and keeps blanks; the file
// name turns zeros between characters into blanks and trims the ends. So "MY", zero, "FILE.SHP" is
// listed as MYFILE.SHP but extracted as MY FILE.SHP.
TEST(DatNames, ListTextAndFileName) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view stored;
        const char* listText;
        const char* fileName;
    };
    for (const Case& c : {Case{"MY\0FILE.SHP\0\0"sv, "MYFILE.SHP", "MY FILE.SHP"},
                          Case{"AB\0CD\0\0\0\0\0\0\0\0"sv, "ABCD", "AB CD"},
                          Case{"ABCDEFGHIJ.SH"sv, "ABCDEFGHIJ.SH", "ABCDEFGHIJ.SH"},
                          Case{" X \0\0\0\0\0\0\0\0\0\0"sv, " X ", "X"},
                          Case{"\0\0\0\0\0\0\0\0\0\0\0\0\0"sv, "", ""}}) {
        const DatEntry entry{0, Field(c.stored)};
        EXPECT_EQ(ListText(entry), c.listText);
        EXPECT_EQ(EntryFileName(entry), c.fileName);
    }
}

TEST(ReadDatDirectory, ReadsRecordsAndHandsEachToTheCaller) {
    ScratchFolder scratch;
    std::vector<std::uint8_t> bytes = BuildArchiveBytes({{"A.SHP", Filled(10, 1)}, {"ABCDEFGHIJ.SH", Filled(3, 2)}});
    bytes.insert(bytes.end(), {9, 9, 9});  // bytes after the EndRecord's offset are harmless
    const std::string path = scratch.Write("PANZER2.DAT", bytes);

    std::vector<std::string> seen;
    // The callback gets the end record as well, as index 2 with an empty text, so a caller that
    // wants entries only has to leave out the last call.
    const DatDirectory directory = ReadDatDirectory(path, [&](int index, std::int32_t offset, const std::string& text) {
        seen.push_back(std::to_string(index) + ":" + std::to_string(offset) + ":" + text);
    });
    EXPECT_EQ(directory.RecordCount, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"0:55:A.SHP", "1:65:ABCDEFGHIJ.SH", "2:68:"}));
    // 65 - 55 = 10, and for the last entry 68 - 65 = 3. The three extra bytes at the end of the
    // file do not count towards it.
    EXPECT_EQ(EntrySize(directory, 0), 10);
    EXPECT_EQ(EntrySize(directory, 1), 3);  // the last entry's size comes from the EndRecord

    const InputFile archive(path);
    EXPECT_EQ(ReadEntryData(archive, directory, 1), Filled(3, 2));
    EXPECT_THROW(ReadEntryData(archive, directory, 2), QuilmarkError);  // the EndRecord is no entry
}

TEST(ReadDatDirectory, EmptyArchiveHasOnlyTheEndRecord) {
    ScratchFolder scratch;
    const DatDirectory directory = ReadDatDirectory(scratch.Write("E.DAT", BuildArchiveBytes({})));
    ASSERT_EQ(directory.RecordCount, 1);
    EXPECT_EQ(directory.Entries[0].Offset, 21);
    EXPECT_EQ(ListText(directory.Entries[0]), "");
}

TEST(ReadDatDirectory, RefusesDamagedDirectoriesNamingTheArchive) {
    struct Case {
        const char* problem;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> shortFile = RawDirectory(3, {{55, "A"}, {60, "B"}, {65, ""}});
    // The directory takes 38 bytes and the file is filled up to 60, so the records can be read in
    // full and only the end offset 100 is out of bounds.
    std::vector<std::uint8_t> pastEnd = RawDirectory(2, {{38, "A"}, {100, ""}});
    pastEnd.resize(60);
    // All three offsets lie within the 56 bytes of the file; the step from 55 back to 54 is the
    // only damage, and it would give entry 0 a size of -1.
    std::vector<std::uint8_t> decreasing = RawDirectory(3, {{55, "A"}, {54, "B"}, {56, ""}});
    decreasing.resize(56);
    std::vector<std::uint8_t> negative = RawDirectory(2, {{-1, "A"}, {38, ""}});
    const Case cases[] = {
        {"empty file", {}},
        {"shorter than the count", {1, 0}},
        {"count 0", RawDirectory(0, {})},
        {"count -1", RawDirectory(-1, {})},
        {"count 32769", RawDirectory(32769, {})},
        {"directory longer than the file", shortFile},
        {"end record past the end", pastEnd},
        {"decreasing offsets", decreasing},
        {"negative offset", negative},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        const std::string path = scratch.Write("BAD.DAT", c.bytes);
        // The callback must not run for any of these cases. The whole directory is checked before
        // the first record is handed out, so a caller never has to take back a half-filled list.
        bool called = false;
        const std::string message = ErrorMessageOf(
            [&] { ReadDatDirectory(path, [&](int, std::int32_t, const std::string&) { called = true; }); });
        EXPECT_TRUE(message.starts_with(path + ": ")) << c.problem << ": " << message;
        EXPECT_FALSE(called) << c.problem;
    }
}

TEST(ReadDatDirectory, LargestDirectoryIsAccepted) {
    ScratchFolder scratch;
    std::vector<std::uint8_t> bytes;
    AppendInt32(bytes, kMaxRecordCount);
    // Every record points to the end of the directory, 4 + 32768 * 17 = 557060, which is also the
    // end of the file. Equal offsets are valid and mean empty entries.
    const auto end = static_cast<std::int32_t>(FirstDataOffset(kMaxRecordCount));
    for (int i = 0; i < kMaxRecordCount; ++i) {
        AppendInt32(bytes, end);
        bytes.insert(bytes.end(), 13, 0);
    }
    EXPECT_EQ(ReadDatDirectory(scratch.Write("BIG.DAT", bytes)).RecordCount, kMaxRecordCount);
}

TEST(Palette, BuiltinTableCells) {
    Palette palette{};
    LoadBuiltinPalette(palette);
    EXPECT_EQ(palette[0], MakeColour(0, 0, 0));
    EXPECT_EQ(palette[1], MakeColour(0xF0, 0xF0, 0xF0));
    for (int index : {88, 96, 150}) EXPECT_EQ(palette[index], MakeColour(0xD0, 0xA8, 0x64)) << index;
    EXPECT_EQ(palette[17], MakeColour(0xE8, 0xE4, 0x88));
    EXPECT_EQ(palette[231], MakeColour(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(palette[252], MakeColour(0x0C, 0x78, 0xFC));
    EXPECT_EQ(palette[255], MakeColour(0xFC, 0x7C, 0x7C));
    // MakeColour takes red, green, blue in this order, and the three accessors have to agree with
    // it. Cells with unequal parts are used so that a swap would show.
    EXPECT_EQ(RedOf(palette[255]), 0xFC);
    EXPECT_EQ(GreenOf(palette[255]), 0x7C);
    EXPECT_EQ(BlueOf(palette[252]), 0xFC);
}

TEST(Palette, ArchivePaletteIsBlueGreenRedUnused) {
    ScratchFolder scratch;
    std::vector<std::uint8_t> pal(1024, 0);
    // Cell 0 holds blue 0x10, green 0x20, red 0x30. The fourth byte does not reach the colour but
    // stays in the raw bytes, as the last check shows. Cell 255 begins at 255 * 4 = 1020.
    pal[0] = 0x10, pal[1] = 0x20, pal[2] = 0x30, pal[3] = 0x40;
    pal[1020] = 1, pal[1021] = 2, pal[1022] = 3;
    const std::string path = scratch.Write("P.DAT", BuildArchiveBytes({{"GAME.PAL", pal}}));
    PaletteBytes bytes{};
    Palette palette{};
    // 38 is where the data of an archive with a single entry begins: 4 + 2 * 17.
    LoadArchivePalette(path, 38, bytes, palette);
    EXPECT_EQ(palette[0], MakeColour(0x30, 0x20, 0x10));
    EXPECT_EQ(palette[255], MakeColour(3, 2, 1));
    EXPECT_EQ(bytes[3], 0x40);
}

TEST(Palette, EncodingWritesBlueGreenRedAndAZero) {
    Palette palette{};
    palette[1] = MakeColour(1, 2, 3);
    palette[255] = MakeColour(0xFC, 0x7C, 0x7C);
    const PaletteBytes bytes = EncodePalette(palette);
    using Bytes = std::vector<std::uint8_t>;
    // Cell 1 occupies bytes 4 to 7. Colour (1, 2, 3) comes out as 3, 2, 1, 0, the reverse of the
    // order in which MakeColour takes its parts.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{3, 2, 1, 0}));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x7C, 0x7C, 0xFC, 0}));
    EXPECT_EQ(PaletteFromBytes(bytes), palette);
}

TEST(Palette, BytesPastTheFileEndCountAsZero) {
    ScratchFolder scratch;
    const std::string path = scratch.Write("P.DAT", BuildArchiveBytes({{"GAME.PAL", Filled(8, 0x11)}}));
    PaletteBytes bytes;
    // A value other than zero goes in first, so the check on byte 8 proves that the loader cleared
    // the part the file could not supply. The 8 bytes in the file cover cells 0 and 1.
    bytes.fill(0xEE);
    Palette palette{};
    LoadArchivePalette(path, 38, bytes, palette);
    EXPECT_EQ(palette[1], MakeColour(0x11, 0x11, 0x11));
    EXPECT_EQ(palette[2], 0u);
    EXPECT_EQ(bytes[8], 0);
}

// Offset 0 stands for "no palette"; it cannot be a real place, since the record count is there. A
// missing file is passed over without an error. In both cases the colours and raw bytes stay as
// they were.
TEST(Palette, NothingIsReadWithoutAnOffsetOrAFile) {
    ScratchFolder scratch;
    const std::string path = scratch.Write("P.DAT", BuildArchiveBytes({{"GAME.PAL", Filled(1024, 0x11)}}));
    PaletteBytes bytes{};
    Palette palette{};
    palette.fill(7);
    LoadArchivePalette(path, 0, bytes, palette);
    LoadArchivePalette(scratch.File("missing.dat"), 38, bytes, palette);
    EXPECT_EQ(palette[0], 7u);
    EXPECT_EQ(bytes[0], 0);
}

// GoogleTest makes a new fixture for each test, so every test starts with the built-in colours and
// no open archive.
class OpenArchiveTest : public ::testing::Test {
protected:
    OpenArchiveTest() { LoadBuiltinPalette(state.Palette); }
    ScratchFolder scratch;
    ArchiveState state;
};

TEST_F(OpenArchiveTest, PaletteEntryIsFoundWithoutRegardToCaseAndBlanks) {
    std::vector<std::uint8_t> pal(1024, 0);
    // Byte 4 is the blue part of cell 1. The built-in colour there is (F0, F0, F0), so finding (0,
    // 0, 44) proves that the palette came from the archive.
    pal[4] = 0x44;
    // Written by hand: the writer would upper-case the name and drop the blank.
    std::vector<std::uint8_t> bytes = RawDirectory(3, {{55, "A.SHP"}, {56, "game.pal "}, {1080, ""}});
    bytes.push_back(1);
    bytes.insert(bytes.end(), pal.begin(), pal.end());
    const std::string path = scratch.Write("PANZER2.DAT", bytes);
    std::vector<std::string> lines;
    OpenArchive(state, path, [&](int, std::int32_t, const std::string& text) { lines.push_back(text); });
    // The blank and the small letters are ignored only in the search for the palette; the caller
    // still gets the name as it is stored.
    EXPECT_EQ(lines, (std::vector<std::string>{"A.SHP", "game.pal ", ""}));
    EXPECT_EQ(state.PaletteOffset, 56);
    EXPECT_EQ(state.DatPath, path);
    EXPECT_EQ(state.Palette[1], MakeColour(0, 0, 0x44));
}

TEST_F(OpenArchiveTest, ArchiveWithoutPaletteKeepsTheColoursInUse) {
    std::vector<std::uint8_t> pal(1024, 0x22);
    OpenArchive(state, scratch.Write("A.DAT", BuildArchiveBytes({{"GAME.PAL", pal}})));
    const Palette first = state.Palette;
    // The second archive replaces the directory and sets the palette offset to 0, yet colours and
    // raw palette bytes stay those of the first. Code that asks whether the open archive has a
    // palette must therefore look at the offset, not at the colours.
    OpenArchive(state, scratch.Write("B.DAT", BuildArchiveBytes({{"X.SHP", {1}}})));
    EXPECT_EQ(state.PaletteOffset, 0);
    EXPECT_EQ(state.Palette, first);
    EXPECT_EQ(state.PaletteBytes[0], 0x22);
    EXPECT_EQ(state.DatDirectory.RecordCount, 2);
}

// One failure comes before reading and one during it. The path and the directory must still belong
// together afterwards, so neither may be set until the new archive has been read.
TEST_F(OpenArchiveTest, FailuresLeaveTheOpenArchiveAsItWas) {
    const std::string good = scratch.Write("GOOD.DAT", BuildArchiveBytes({{"X.SHP", {1}}}));
    OpenArchive(state, good);
    const std::string missing = scratch.File("PANZER2.DAT");
    EXPECT_EQ(ErrorMessageOf([&] { OpenArchive(state, missing); }), missing + " is not found");
    EXPECT_THROW(OpenArchive(state, scratch.Write("BAD.DAT", RawDirectory(0, {}))), QuilmarkError);
    EXPECT_EQ(state.DatPath, good);
    EXPECT_EQ(state.DatDirectory.RecordCount, 2);
}

// The archive's path and an entry's name reach every message escaped: a terminal's title sequence
// and a line feed in them do not act.
TEST(ArchiveMessages, NameTheArchiveAndTheEntryEscaped) {
    ScratchFolder folder;
    const std::string name = "x\x1B]0;X\x07\nY.DAT";
    const std::string shown = folder.File("x\\x1B]0;X\\x07\\x0AY.DAT");
    std::vector<std::uint8_t> bytes = BuildArchiveBytes({{"\x1B[2J.SHP", Bytes("pictures")}});
    const std::string path = folder.Write(name, bytes);
    const DatDirectory opened = ReadDatDirectory(path);
    // Four zero bytes are a complete count of 0, so the reader gets past the length check and
    // fails on the range.
    const std::string bad = folder.Write("b\x1B" + name, std::vector<std::uint8_t>(4, 0));
    // Of the 8 data bytes 5 are left. The directory read from the intact file still promises all
    // 8, so reading the entry runs into the end of the file.
    bytes.resize(bytes.size() - 3);
    const std::string cut = folder.Write("cut" + name, bytes);
    const struct {
        std::function<void()> Run;
        std::string Message;
    } cases[] = {
        {[&] { folder.Write(name, BuildArchiveBytes({})); RequireUnchangedArchive(InputFile(path), opened, "extract"); },
         shown + ": the archive has changed since it was opened; open it again, then extract"},
        {[&] { ReadDatDirectory(bad); }, folder.File("b\\x1Bx\\x1B]0;X\\x07\\x0AY.DAT") + ": the record count 0 is out of range (1 to 32768)"},
        {[&] { PlaceOfEntry(opened, 5, path); }, shown + ": there is no entry number 5"},
        {[&] { ReadEntryData(InputFile(cut), opened, 0); },
         folder.File("cutx\\x1B]0;X\\x07\\x0AY.DAT") + ": the file ends inside entry \\x1B[2J.SHP"},
        {[&] { throw QuilmarkError(ArchiveNotFoundMessage(path)); }, shown + " is not found"},
    };
    // The cases run in the order listed. The first one overwrites the archive at path, so the
    // later ones work from the directory read beforehand or from the other two files.
    for (const auto& c : cases) EXPECT_EQ(ErrorMessageOf(c.Run), c.Message);
}

}  // namespace
}  // namespace quilmark
