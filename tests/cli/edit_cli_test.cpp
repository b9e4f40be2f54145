/*
 * Runs the put, remove and diff verbs of quilmark-cli on small archives and checks what a caller
 * sees: the exit status, both output streams and the bytes left on disk. The put and remove tests
 * start from the two-entry archive of MakeArchive, while the diff test writes its own. Expected
 * archives come from BuildArchiveBytes and are compared byte for byte, so the order of entries
 * counts as much as their content. Calls within a test share one archive, so a later call sees
 * what an earlier one wrote.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "archive/dat_directory_reader.h"
#include "archive/dat_writer.h"
#include "cli_runner.h"
#include "scratch_folder.h"

namespace quilmark {
namespace {

using testing::Bytes;
using testing::CliResult;
using testing::ReadAll;
using testing::RunCli;
using testing::ScratchFolder;

std::string MakeArchive(const ScratchFolder& scratch) {
    return scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"A.SHP", Bytes("aa")}, {"C.TXT", Bytes("cc")}}));
}

TEST(PutVerb, AddsAndReplacesAndSaysWhat) {
    const ScratchFolder scratch;
    const std::string archive = MakeArchive(scratch);
    // B.SHP is new and belongs between A.SHP and C.TXT, so put has to insert it there and not
    // append it; c.txt replaces C.TXT because names match without regard to case.
    const CliResult put = RunCli({"put", archive, scratch.Write("b.shp", "bb"), scratch.Write("c.txt", "new")});
    EXPECT_EQ(put.ExitStatus, 0) << put.Err;
    EXPECT_EQ(put.Out, archive + ": 1 replaced, 1 added; the archive now holds 3 entries\n");
    EXPECT_EQ(ReadAll(archive),
              BuildArchiveBytes({{"A.SHP", Bytes("aa")}, {"B.SHP", Bytes("bb")}, {"C.TXT", Bytes("new")}}));

    // The archive holds three entries from the first put; --as stores the bytes of b.shp under the
    // name A.SHP and leaves B.SHP alone.
    const CliResult as = RunCli({"put", archive, scratch.File("b.shp"), "--as", "a.shp"});
    EXPECT_EQ(as.ExitStatus, 0) << as.Err;
    EXPECT_EQ(ReadAll(archive),
              BuildArchiveBytes({{"A.SHP", Bytes("bb")}, {"B.SHP", Bytes("bb")}, {"C.TXT", Bytes("new")}}));
}

TEST(PutVerb, AsWithTwoFilesIsAUsageErrorAndFailuresWriteNothing) {
    const ScratchFolder scratch;
    const std::string archive = MakeArchive(scratch);
    const std::vector<std::uint8_t> before = ReadAll(archive);
    const CliResult usage = RunCli({"put", archive, scratch.Write("x", "x"), scratch.Write("y", "y"), "--as", "Z"});
    EXPECT_EQ(usage.ExitStatus, 2);
    EXPECT_NE(usage.Err.find("--as"), std::string::npos) << usage.Err;
    // x exists by now, so the empty name alone makes this a usage error with status 2; the
    // unreadable file below gives 1.
    EXPECT_EQ(RunCli({"put", archive, scratch.File("x"), "--as", ""}).ExitStatus, 2);

    const CliResult missing = RunCli({"put", archive, scratch.File("none.shp")});
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_EQ(missing.Err, "quilmark-cli: " + scratch.File("none.shp") + ": cannot read: no such file or directory\n");
    EXPECT_EQ(ReadAll(archive), before);
}

TEST(RemoveVerb, DropsEntriesByNameOrIndexAndRefusesUnknownOnes) {
    const ScratchFolder scratch;
    const std::string archive = MakeArchive(scratch);
    const CliResult unknown = RunCli({"remove", archive, "a.shp", "NONE.SHP"});
    EXPECT_EQ(unknown.ExitStatus, 1);
    EXPECT_EQ(unknown.Err, "quilmark-cli: " + archive + ": there is no entry named \"NONE.SHP\"\n");
    // RecordCount is one more than the number of entries, so 3 means both are still there: a.shp
    // was not dropped although it comes before the unknown name.
    EXPECT_EQ(ReadDatDirectory(archive).RecordCount, 3);

    // #1 is C.TXT as numbered before the run; if A.SHP were taken out first and the rest
    // renumbered, #1 would match nothing.
    const CliResult removed = RunCli({"remove", archive, " a.shp ", "#1"});
    EXPECT_EQ(removed.ExitStatus, 0) << removed.Err;
    EXPECT_EQ(removed.Out, archive + ": 2 removed; the archive now holds 0 entries\n");
    EXPECT_EQ(ReadAll(archive), BuildArchiveBytes({}));
}


// Status 0 means no differences, 1 means differences, and 2 means that no comparison could be
// made.
TEST(DiffVerb, ExitStatusAsDiff) {
    const ScratchFolder scratch;
    const std::string a = scratch.Write("A.DAT", BuildArchiveBytes({{"A.TXT", Bytes("aa")}}));
    const std::string b = scratch.Write("B.DAT", BuildArchiveBytes({{"A.TXT", Bytes("ab")}}));

    const CliResult same = RunCli({"diff", a, a});
    EXPECT_EQ(same.ExitStatus, 0) << same.Err;
    EXPECT_EQ(same.Out, "no differences: " + a + " (A) and " + a + " (B) hold the same 1 entry\n");

    const CliResult differ = RunCli({"diff", a, b});
    EXPECT_EQ(differ.ExitStatus, 1) << differ.Err;
    EXPECT_EQ(differ.Out, "changed: A.TXT (#0 in A, #0 in B): 2 bytes in both, other bytes\n"
                          "differences: 0 only in A, 0 only in B, 1 changed, 0 the same, between " + a + " (A) and " + b + " (B)\n");
    const CliResult json = RunCli({"diff", a, b, "--json"});
    EXPECT_EQ(json.ExitStatus, 1) << json.Err;
    EXPECT_EQ(nlohmann::json::parse(json.Out)["changed"][0]["name"], "A.TXT");
    // A name whose Latin-1 byte 0x9B is a terminal's command introducer reaches stdout escaped.
    const std::string c1 = scratch.Write("C1.DAT", BuildArchiveBytes({{"A.TXT", Bytes("aa")}, {"\x9b" "2J.TXT", {}}}));
    const CliResult escaped = RunCli({"diff", c1, a, "--json"});
    EXPECT_EQ(escaped.ExitStatus, 1) << escaped.Err;
    // The raw text is searched before it is parsed, because a parser gives the same name for an
    // escaped and an unescaped character.
    EXPECT_NE(escaped.Out.find("\"name\": \"\\u009b2J.TXT\""), std::string::npos) << escaped.Out;
    EXPECT_EQ(nlohmann::json::parse(escaped.Out)["only_in_a"][0]["name"], "\u009b2J.TXT");

    const CliResult missing = RunCli({"diff", a, scratch.File("NONE.DAT")});
    EXPECT_EQ(missing.ExitStatus, 2);
    EXPECT_EQ(missing.Err, "quilmark-cli: " + scratch.File("NONE.DAT") + ": cannot open: no such file or directory\n");
    EXPECT_EQ(RunCli({"diff", a}).ExitStatus, 2);
}

}  // namespace
}  // namespace quilmark
