/*
 * Checks the small helpers that the rest of the program builds on: number texts, Latin-1 and UTF-8
 * conversion, escaping of shown text, and file access. The text tests are tables or single calls
 * with known answers, many of them at the edges of an encoding. The file tests work on real files
 * in a scratch folder of their own, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <array>

#include "error_message.h"
#include "scratch_folder.h"
#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/shown_text.h"

namespace quilmark {
namespace {

TEST(NumberForms, PlainAndSignPadded) {
    struct Case {
        std::int64_t value;
        const char* plain;
        const char* padded;
    };
    // A number that is not negative gets a blank where the minus sign would stand, so 5 and -5
    // come out equally wide. The last case is the lowest 32-bit value.
    for (const Case& c : {Case{5, "5", " 5"}, Case{-5, "-5", "-5"}, Case{0, "0", " 0"},
                          Case{1204, "1204", " 1204"}, Case{-2147483648LL, "-2147483648", "-2147483648"}}) {
        EXPECT_EQ(PlainNumber(c.value), c.plain);
        EXPECT_EQ(SignPadded(c.value), c.padded);
    }
}

TEST(NumberForms, CountsAreSingularForOneOnly) {
    EXPECT_EQ(CountOf(1, "byte", "bytes"), "1 byte");
    EXPECT_EQ(CountOf(0, "byte", "bytes"), "0 bytes");
    EXPECT_EQ(CountOf(2, "entry", "entries"), "2 entries");
    EXPECT_EQ(CountOf(-1, "byte", "bytes"), "-1 bytes");
}

TEST(Latin1Text, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // Starts at 1, so the zero byte is not covered. Bytes below 128 stay single in UTF-8 and the
    // others become two bytes each.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Latin1ToUtf8(all);
    EXPECT_EQ(Latin1ToUtf8("\xE9"), "\xC3\xA9");
    // Must be an ASSERT: the next line dereferences the result, which is undefined for an empty
    // optional.
    ASSERT_TRUE(Utf8ToLatin1(utf8).has_value());
    EXPECT_EQ(*Utf8ToLatin1(utf8), all);
}

TEST(Latin1Text, CharactersBeyondLatin1AreRefused) {
    // Well-formed UTF-8, but U+20AC lies above U+00FF, the last Latin-1 character. The next two
    // are refused for being malformed instead.
    EXPECT_FALSE(Utf8ToLatin1("\xE2\x82\xAC").has_value());  // the euro sign
    EXPECT_FALSE(Utf8ToLatin1("\xC3").has_value());          // cut short
    EXPECT_FALSE(Utf8ToLatin1("\xC3\x41").has_value());      // not a continuation byte
}

TEST(Latin1Text, FileNamesThatAreNoUtf8AreTakenByteForByte) {
    struct Case {
        std::string fileName;
        std::optional<std::string> latin1;
    };
    // Bytes are kept as they are only when the name is not valid UTF-8. A valid name with a
    // character beyond Latin-1 gives no result, rather than falling back to its raw bytes.
    const Case cases[] = {
        {"plain.shp", "plain.shp"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},  // UTF-8 comes first
        {"\xE9t\xE9", "\xE9t\xE9"},            // no UTF-8: the bytes as they are
        {"a\xC3", "a\xC3"},                    // cut short
        {"\xC0\xAF", "\xC0\xAF"},              // an overlong "/" is no UTF-8 either
        {"\xE2\x82\xAC", std::nullopt},        // UTF-8 beyond Latin-1
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameAsLatin1(c.fileName), c.latin1) << c.fileName;
}

TEST(Latin1Text, UpperCaseFollowsLatin1) {
    EXPECT_EQ(Latin1UpperText("game.pal"), "GAME.PAL");
    EXPECT_EQ(Latin1UpperText("\xE0\xFE"), "\xC0\xDE");
    // 0xF7 lies among the small letters but is not one. The capital of 0xFF is outside Latin-1,
    // and 0xDF has no single capital there, so subtracting 0x20 from the whole range would be
    // wrong.
    EXPECT_EQ(Latin1UpperText("\xF7\xFF\xDF"), "\xF7\xFF\xDF");  // division sign, y diaeresis, sharp s stay
}

TEST(Latin1Text, TrimRemovesOnlyBlanks) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    // Only the space counts as a blank, so tabs at the ends stay.
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
    EXPECT_EQ(ComparableName(" game.pal  "), "GAME.PAL");
}

TEST(ShownText, ControlCharactersAndBrokenUtf8AreEscaped) {
    struct Case {
        std::string Text;
        std::string Name;
        std::string Message;
    };
    // Names and messages differ only in line breaks, which a message keeps. The two-byte control
    // character U+009B is shown by its code point as \x9B, while malformed bytes are escaped one
    // by one. Its literal is split before "31m" because a hex escape would otherwise take in the
    // digits.
    const Case cases[] = {
        {"PLAIN.SHP", "PLAIN.SHP", "PLAIN.SHP"},
        {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07", "\\x1B]0;owned\\x07"},
        {"a\r\nb\tc\x7f", "a\\x0D\\x0Ab\\x09c\\x7F", "a\r\nb\\x09c\\x7F"},
        {"\xc2\x9b" "31m \xc2\xa0\xc3\xa9", "\\x9B31m \xc2\xa0\xc3\xa9", "\\x9B31m \xc2\xa0\xc3\xa9"},
        {"raw \xe9 \xc3", "raw \\xE9 \\xC3", "raw \\xE9 \\xC3"},
        {"\xe2\x82\xac \xf0\x9f\x99\x82", "\xe2\x82\xac \xf0\x9f\x99\x82", "\xe2\x82\xac \xf0\x9f\x99\x82"},
        {"\xc0\xaf \xed\xa0\x80", "\\xC0\\xAF \\xED\\xA0\\x80", "\\xC0\\xAF \\xED\\xA0\\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quilmark::ShownName(c.Text), c.Name) << c.Text;
        EXPECT_EQ(quilmark::ShownMessage(c.Text), c.Message) << c.Text;
        // A name escaped where it is put in a message, and the message escaped where it is shown,
        // come out as escaped once: nothing is escaped twice.
        EXPECT_EQ(quilmark::ShownMessage(c.Name), c.Name) << c.Text;
        EXPECT_EQ(quilmark::ShownName(c.Name), c.Name) << c.Text;
        EXPECT_EQ(quilmark::ShownMessage(c.Message), c.Message) << c.Text;
    }
}

TEST(FileSystem, ExistsAndLengthOfFilesOnly) {
    testing::ScratchFolder scratch;
    const std::string file = scratch.Write("a.bin", "12345");
    EXPECT_TRUE(FileExists(file));
    // The scratch folder does exist, but a folder does not count as a file.
    EXPECT_FALSE(FileExists(scratch.Path()));
    EXPECT_FALSE(FileExists(scratch.File("missing")));
    EXPECT_EQ(FileLength(file), 5);
    EXPECT_THROW(FileLength(scratch.File("missing")), QuilmarkError);
}

// A FIFO would keep open() waiting for a writer for ever; it is refused at once, as are devices
// and folders. Readers of archives, lists and iconlist.csv all open files this way.
TEST(InputFile, OnlyRegularFilesAreOpenedAndNothingWaits) {
    testing::ScratchFolder scratch;
    const std::string fifo = scratch.File("PANZER2.DAT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, scratch.Path(), std::string("/dev/null")}) {
        EXPECT_EQ(testing::ErrorMessageOf([&] { InputFile{path}; }), path + " is not a file");
    }
    const InputFile file(scratch.Write("a.bin", "12345"));
    std::array<std::uint8_t, 5> bytes{};
    file.ReadExactlyAt(0, bytes, "a.bin");
    EXPECT_EQ(bytes[4], '5');
    // The descriptor must be left in blocking mode, however the file was opened.
    EXPECT_EQ(::fcntl(file.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(FileSystem, CreateFolderIsQuietWhenItExistsAndGivesTheErrorNumberOtherwise) {
    testing::ScratchFolder scratch;
    const std::string folder = scratch.File("new");
    CreateFolder(folder);
    // The second call meets the folder made by the first and must not throw.
    CreateFolder(folder);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    try {
        CreateFolder(scratch.File("missing/deeper"));
        FAIL() << "a folder inside a missing folder was made";
    } catch (const FolderCreationError& error) {
        // Only the last folder of a path is made. A missing parent is reported as ENOENT and not
        // filled in.
        EXPECT_EQ(error.ErrorNumber(), ENOENT);
        EXPECT_NE(std::string(error.what()).find("missing/deeper"), std::string::npos);
    }
}

TEST(FileSystem, ForceDeleteRemovesWriteProtectedFiles) {
    testing::ScratchFolder scratch;
    const std::string file = scratch.Write("old.dat", "x");
    ::chmod(file.c_str(), 0444);
    ForceDeleteFile(file);
    EXPECT_FALSE(FileExists(file));
    ForceDeleteFile(file);  // already gone: nothing to do
}

TEST(Paths, TrailingSeparatorAndVolumes) {
    EXPECT_EQ(WithTrailingSeparator("/a"), "/a/");
    // The root already ends in a separator and must not become "//".
    EXPECT_EQ(WithTrailingSeparator("/"), "/");
    const std::vector<std::string> roots = MountedVolumeRoots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
}

}  // namespace
}  // namespace quilmark
