/*
 * Checks how an archive's directory becomes a list file, how a list file is read back, and how the
 * two are compared in a report. Directories are built in memory and files live in a scratch folder
 * for each test. The directory's closing EndRecord becomes an empty last line in the list, so
 * counts in the report are one higher than the number of names. The comparison is tested first on
 * bare lines, then from directory and list file to the written report.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "archive/dat_writer.h"
#include "error_message.h"
#include "reports/compare_with_list.h"
#include "reports/file_list_report.h"
#include "scratch_folder.h"
#include "shared/quilmark_error.h"

namespace quilmark {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ErrorMessageOf;
using testing::ReadAll;
using testing::ScratchFolder;
using namespace std::string_literals;

// PlanDirectory adds the EndRecord itself, so three names give a directory of four records.
DatDirectory DirectoryOf(const std::vector<std::string>& names) {
    std::vector<PlannedFile> files;
    for (const std::string& name : names) files.push_back({name, 1});
    return PlanDirectory(files);
}

// A directory whose names are stored exactly as given, as an archive from elsewhere may hold them.
DatDirectory RawDirectoryOf(const std::vector<std::string>& storedNames) {
    // Bypasses PlanDirectory, so names with NUL bytes or outer blanks stay as they are.
    // RecordCount includes the EndRecord, hence the + 1.
    DatDirectory directory;
    directory.RecordCount = static_cast<std::int32_t>(storedNames.size() + 1);
    for (const std::string& name : storedNames) {
        DatEntry entry;
        // The copy has no bound of its own: a name must not be longer than the entry's Name field.
        // Bytes after it keep their default value.
        std::copy(name.begin(), name.end(), entry.Name.begin());
        directory.Entries.push_back(entry);
    }
    // The EndRecord is a default entry with no name, which is why the saved list closes with an
    // empty line.
    directory.Entries.emplace_back();
    return directory;
}

// What SaveFileList writes for these names: one line each and the EndRecord's empty line.
std::vector<std::string> ListLinesOf(const std::vector<std::string>& names) {
    std::vector<std::string> lines = names;
    lines.emplace_back();
    return lines;
}

// Compared character by character, so the wording and the trailing blanks of the column titles are
// part of the expected output.
const std::vector<std::string> kHead = {
    "The following differences was found between your Panzer2.dat and the shiplist",
    "",
    "      Present in    Present in   ",
    "Icon# Panzer2.dat   Shiplist     ",
};

// Puts a report together in its order: count lines, the fixed head, then the differences.
// countLines is empty when both sides have the same number of lines.
std::vector<std::string> WithHead(std::vector<std::string> countLines, const std::vector<std::string>& rest) {
    countLines.insert(countLines.end(), kHead.begin(), kHead.end());
    countLines.insert(countLines.end(), rest.begin(), rest.end());
    return countLines;
}

// ---------------------------------------------------------------------------------------------
// shplist.txt

TEST(SaveFileList, OneLinePerRecordWithTheEndRecordLast) {
    ScratchFolder scratch;
    const std::string path = scratch.File("shplist.txt");
    using namespace std::string_view_literals;
    // A NUL inside a name is skipped and does not end it: MY, NUL, FILE.PAL is listed as
    // MYFILE.PAL. Blanks and bytes above 127 pass through unchanged. The s suffix is needed, since
    // a plain literal would stop at the NUL.
    const DatDirectory directory = RawDirectoryOf({"A.SHP", "MY\0FILE.PAL"s, " X \0"s, "\xC9T\xC9"});
    EXPECT_TRUE(SaveFileList(directory, path));
    EXPECT_EQ(ReadAll(path), Bytes("A.SHP\r\nMYFILE.PAL\r\n X \r\n\xC9T\xC9\r\n\r\n"));
    EXPECT_EQ(FileListSavedMessage(), "A list of all files in panzer2.dat are saved in shplist.txt");

    // A second save replaces the file whole.
    EXPECT_TRUE(SaveFileList(RawDirectoryOf({}), path));
    EXPECT_EQ(ReadAll(path), Bytes("\r\n"));
}

// A directory without even an EndRecord counts as empty: the save returns false and leaves the
// file alone. One that holds just the EndRecord is saved as a single empty line.
TEST(SaveFileList, EmptyListWritesNothing) {
    ScratchFolder scratch;
    const std::string path = scratch.Write("shplist.txt", "older list");
    EXPECT_FALSE(SaveFileList(DatDirectory{}, path));
    EXPECT_EQ(ReadAll(path), Bytes("older list"));
}

TEST(SaveFileList, UnwritablePlaceIsReportedAndTheOlderListKept) {
    ScratchFolder scratch;
    // A folder with the list's name makes the write fail whatever rights the test runs with.
    fs::create_directory(scratch.File("shplist.txt"));
    const std::string message = ErrorMessageOf([&] { SaveFileList(DirectoryOf({"A"}), scratch.File("shplist.txt")); });
    EXPECT_TRUE(message.starts_with(scratch.File("shplist.txt") + ": ")) << message;
    EXPECT_THROW(SaveFileList(DirectoryOf({"A"}), scratch.File("missing/shplist.txt")), QuilmarkError);
}

// ---------------------------------------------------------------------------------------------
// Reading a list file

TEST(ReadShipList, LineEnds) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR LF, CR and LF each end one line, and CR LF counts once. An end at the very end of the
    // text starts no further line, so "A\rB\r" has two lines, but empty lines in between are kept.
    const Case cases[] = {
        {"A\r\nB\r\n\r\n", {"A", "B", ""}},  // as saved: the last line is the empty one
        {"A\rB\r", {"A", "B"}},
        {"A\nB", {"A", "B"}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"\r\n", {""}},
        {" a b \r\n", {" a b "}},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) EXPECT_EQ(ReadShipList(scratch.Write("list.txt", c.text)), c.lines) << c.text;
}

TEST(ReadShipList, RefusesWhatIsNoList) {
    ScratchFolder scratch;
    std::string full;
    // Fills the list exactly to the limit, which is accepted; the "N" added for over.txt starts
    // one line too many even without a line end.
    for (int i = 0; i < kMaxShipListLines; ++i) full += "N\r\n";
    EXPECT_EQ(ReadShipList(scratch.Write("full.txt", full)).size(), static_cast<std::size_t>(kMaxShipListLines));
    const std::string cases[] = {scratch.Write("empty.txt", ""), scratch.Write("over.txt", full + "N"),
                                 scratch.File("missing.txt"), scratch.Path()};
    for (const std::string& path : cases) {
        const std::string message = ErrorMessageOf([&] { ReadShipList(path); });
        // Two forms are accepted because a path that is no file, such as the folder, is reported
        // without the colon.
        EXPECT_TRUE(message.starts_with(path + ": ") || message == path + " is not a file") << path << ": " << message;
    }
}

TEST(ReadShipList, LinesLongerThan255BytesAreRefusedWithTheirNumber) {
    ScratchFolder scratch;
    const std::string longest(kMaxShipListLineBytes, 'N');
    // The limit covers the bytes of the name alone: 255 of them followed by CR LF still pass.
    EXPECT_EQ(ReadShipList(scratch.Write("longest.txt", "A\r\n" + longest + "\r\nB")),
              (std::vector<std::string>{"A", longest, "B"}));
    // One byte over the limit, on the third line. The CR and the LF before it each end a line, so
    // the number in the message also proves that mixed line ends are counted.
    const std::string tooLong = scratch.Write("long.txt", "A\rB\n" + longest + "N\r\n");
    EXPECT_EQ(ErrorMessageOf([&] { ReadShipList(tooLong); }),
              tooLong + ": line 3 is longer than 255 bytes; a list holds one entry name per line");

    // 2 GiB without a line end, held by the file system as a hole: refused after its first bytes.
    const std::string huge = scratch.Write("huge.txt", "");
    // The constant is 64 bits wide because shifting 1 by 31 does not fit a 32-bit int.
    ASSERT_EQ(::truncate(huge.c_str(), std::int64_t{1} << 31), 0);
    EXPECT_EQ(ErrorMessageOf([&] { ReadShipList(huge); }),
              huge + ": line 1 is longer than 255 bytes; a list holds one entry name per line");
}

// ---------------------------------------------------------------------------------------------
// The comparison report

TEST(ComparisonReport, SameArchiveGivesFourLines) {
    const std::vector<std::string> names{"A.SHP", "B.SHP", "GAME.PAL"};
    EXPECT_EQ(ComparisonReportLines(ListLinesOf(names), ListLinesOf(names)), kHead);
}

TEST(ComparisonReport, OneEntryMoreInTheListGivesTheCountLines) {
    const std::vector<std::string> report =
        ComparisonReportLines(ListLinesOf({"A.SHP", "C.SHP"}), ListLinesOf({"A.SHP", "b.shp", "C.SHP"}));
    // A name found only in the list is set after 20 blanks, past the archive's columns, and
    // appears in capitals even though the list has "b.shp".
    EXPECT_EQ(report, WithHead({"Different number of Icons:", "", "# in Panzer2.dat= 3, # in Shiplist= 4", ""},
                               {std::string(20, ' ') + "B.SHP"}));
}

TEST(ComparisonReport, CountLineForTheDocumentedSizes) {
    std::vector<std::string> archive(1203, "X");
    std::vector<std::string> list(1197, "X");
    const std::vector<std::string> report = ComparisonReportLines(ListLinesOf(archive), ListLinesOf(list));
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[2], "# in Panzer2.dat= 1204, # in Shiplist= 1198");
}

TEST(ComparisonReport, ArchiveOnlyNamesShowTheirPosition) {
    std::vector<std::string> archive;
    for (int i = 0; i < 10002; ++i) {
        // Padding to five digits keeps the names in ascending order as text: E00007 comes before
        // E10000.
        const std::string number = std::to_string(i);
        archive.push_back("E" + std::string(5 - number.size(), '0') + number);  // ascending names
    }
    std::vector<std::string> list = archive;
    // The later name goes first; erasing position 7 before it would shift the rest, and position
    // 10000 would then hold E10001.
    list.erase(list.begin() + 10000);
    list.erase(list.begin() + 7);
    const std::vector<std::string> report = ComparisonReportLines(ListLinesOf(archive), ListLinesOf(list));
    // Positions count from 0 in the archive and are set to the right in five columns, so 7 gets
    // four blanks and 10000 none.
    EXPECT_EQ(report, WithHead({"Different number of Icons:", "", "# in Panzer2.dat= 10003, # in Shiplist= 10001", ""},
                               {"    7 E00007", "10000 E10000"}));
}

TEST(ComparisonReport, CaseAndSurroundingBlanksDoNotCount) {
    EXPECT_EQ(ComparisonReportLines(ListLinesOf({"A.SHP", " B.SHP "}), ListLinesOf({"  a.shp", "b.SHP  "})), kHead);
}

TEST(ComparisonReport, WalkOfBothSides) {
    struct Case {
        std::vector<std::string> archive;
        std::vector<std::string> list;
        std::vector<std::string> differences;
    };
    const std::string list = std::string(20, ' ');
    // Each archive name pairs with one list name: of two A's against one, the second is left over
    // at position 1. Differences come in name order but keep the archive's position, so for C, A
    // against A, B the list's B is reported before C at position 0.
    const Case cases[] = {
        {{"A", "B", "D"}, {"A", "C", "D"}, {"    1 B", list + "C"}},
        {{"A", "B", "C"}, {"B", "C", "D"}, {"    0 A", list + "D"}},
        {{}, {"A", "B"}, {list + "A", list + "B"}},
        {{"A", "B"}, {}, {"    0 A", "    1 B"}},
        {{"B"}, {"A", "B", "C"}, {list + "A", list + "C"}},
        {{"A", "B"}, {"C"}, {"    0 A", "    1 B", list + "C"}},
        // Differences on both sides between two matches: every one is reported, in name order.
        {{"B", "D"}, {"A", "C", "D"}, {list + "A", "    0 B", list + "C"}},
        // Out of order, or a name twice: still every name left over on one side.
        {{"C", "A"}, {"A", "B"}, {list + "B", "    0 C"}},
        {{"A", "A", "B"}, {"A", "B"}, {"    1 A"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> report = ComparisonReportLines(ListLinesOf(c.archive), ListLinesOf(c.list));
        // Equal counts leave only the four head lines to skip; otherwise four count lines stand
        // before them.
        const std::size_t skip = c.archive.size() == c.list.size() ? 4 : 8;
        ASSERT_GE(report.size(), skip);
        EXPECT_EQ(std::vector<std::string>(report.begin() + static_cast<std::ptrdiff_t>(skip), report.end()),
                  c.differences)
            << c.archive.size() << " " << c.list.size();
    }
}

// The archive's "A" plus its empty line and the list's "A" and "B" are both two lines, so no count
// lines appear although B is missing from the archive.
TEST(ComparisonReport, LastLineOfAListNotSavedHereIsAName) {
    // A list without the closing empty line: its last line names an entry like the others.
    EXPECT_EQ(ComparisonReportLines(ListLinesOf({"A"}), {"A", "B"}), WithHead({}, {std::string(20, ' ') + "B"}));
}

TEST(CompareWithList, WritesTheReportAndReplacesItEveryRun) {
    ScratchFolder scratch;
    const std::string listPath = scratch.File("shplist.txt");
    const std::string reportPath = scratch.File("Shiplist-compare.txt");
    const DatDirectory directory = DirectoryOf({"A.SHP", "B.SHP"});
    ASSERT_TRUE(SaveFileList(directory, listPath));

    // The list was saved from two names, so C.SHP is new in the archive at position 2, and the
    // counts are 4 and 3 with the closing records.
    CompareWithList(DirectoryOf({"A.SHP", "B.SHP", "C.SHP"}), listPath, reportPath);
    std::string expected = "Different number of Icons:\r\n\r\n# in Panzer2.dat= 4, # in Shiplist= 3\r\n\r\n";
    for (const std::string& line : kHead) expected += line + "\r\n";
    EXPECT_EQ(ReadAll(reportPath), Bytes(expected + "    2 C.SHP\r\n"));

    // With equal sides the report is the head alone; count lines or a C.SHP line left from the
    // first run would show here.
    CompareWithList(directory, listPath, reportPath);
    std::string same;
    for (const std::string& line : kHead) same += line + "\r\n";
    EXPECT_EQ(ReadAll(reportPath), Bytes(same));
}

TEST(CompareWithList, FailuresNameTheFileAndLeaveTheReport) {
    ScratchFolder scratch;
    const std::string reportPath = scratch.Write("Shiplist-compare.txt", "older report");
    const std::string missingList = scratch.File("none.txt");
    // The list has to be read before the report is opened for writing, or the older report would
    // be lost.
    const std::string missing = ErrorMessageOf([&] { CompareWithList(DirectoryOf({"A"}), missingList, reportPath); });
    EXPECT_TRUE(missing.starts_with(missingList + ": ")) << missing;
    EXPECT_EQ(ReadAll(reportPath), Bytes("older report"));

    // This list is valid, so the only thing left to fail is the report's folder, which is not
    // created on demand.
    const std::string listPath = scratch.Write("list.txt", "A\r\n\r\n");
    const std::string badReport = scratch.File("no-such-folder/Shiplist-compare.txt");
    const std::string unwritable = ErrorMessageOf([&] { CompareWithList(DirectoryOf({"A"}), listPath, badReport); });
    EXPECT_TRUE(unwritable.starts_with(badReport + ": ")) << unwritable;
}

TEST(CompareWithList, ReportGoesToTheHomeFolder) {
    const char* saved = std::getenv("HOME");
    // Copied before HOME is changed, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string before = saved ? saved : "";
    ::setenv("HOME", "/home/someone", 1);
    // EXPECT lets the test go on after a mismatch, so HOME, which the whole process shares, is
    // still restored below.
    EXPECT_EQ(ComparisonReportPath(), "/home/someone/Shiplist-compare.txt");
    if (saved) ::setenv("HOME", before.c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
}  // namespace quilmark
