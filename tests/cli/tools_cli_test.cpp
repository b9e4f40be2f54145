/*
 * Drives the extract, build, demo, save-list and compare verbs through RunCli and checks exit
 * status, messages and the files that result. The tests work in scratch folders, apart from the
 * two that name the root folder and the program's own folder to see them refused. CliSetting
 * changes the surroundings of a run: a terminal for stderr, a signal after a delay, or another
 * working folder. Several tests check after a refusal or failure that older files kept their bytes
 * and that nothing extra appeared.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "archive/dat_writer.h"
#include "cli_runner.h"
#include "scratch_folder.h"

namespace quilmark {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::CliSetting;
using testing::FolderNames;
using testing::ReadAll;
using testing::RunCli;
using testing::ScratchFolder;
using Bytes = std::vector<std::uint8_t>;

// Bytes is the vector type here, so Bytes(10, 1) is ten bytes of value 1, while Text copies
// characters. The braces pick the vector's iterator constructor, since pointers cannot become byte
// elements.
Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ExtractVerb, WritesEveryEntryIntoTheFolderItMakes) {
    const ScratchFolder scratch;
    const std::string archive = scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"a.shp", Bytes(10, 1)},
                                                                               {"MY FILE.PAL", Text("pal")},
                                                                               {"EMPTY.TXT", {}}}));
    // Neither out nor new exists yet, so extract has to make both levels.
    const std::string folder = scratch.File("out/new");
    const CliResult result = RunCli({"extract", archive, folder});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(result.Out, "All files from " + archive + " has been extracted into: " + folder + "/\n");
    EXPECT_EQ(result.Err, "");  // no progress line when stderr is no terminal
    // The names are expected in sorted order, not in the archive's order, and the entry of no
    // bytes still gives a file.
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"A.SHP", "EMPTY.TXT", "MY FILE.PAL"}));
    EXPECT_EQ(ReadAll(folder + "/A.SHP"), Bytes(10, 1));
    EXPECT_EQ(ReadAll(folder + "/MY FILE.PAL"), Text("pal"));
}

// One refused entry does not stop the run: GOOD.SHP is written, but the status is 1 and the report
// goes to stderr, with nothing on stdout. File numbers count from 1, so the second entry is number
// 2.
TEST(ExtractVerb, SkippedEntriesAreNamedAndFailTheRun) {
    const ScratchFolder scratch;
    const std::string archive =
        scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"GOOD.SHP", Text("good")}, {"../UP.SHP", Text("up")}}));
    const CliResult result = RunCli({"extract", archive, scratch.File("out")});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(Contains(result.Err, "1 entry was not written")) << result.Err;
    EXPECT_TRUE(Contains(result.Err, "\nFile number:  2 \"../UP.SHP\": the name holds \"/\"\n")) << result.Err;
    EXPECT_EQ(FolderNames(scratch.File("out")), std::vector<std::string>{"GOOD.SHP"});
    // Had the name been followed, UP.SHP would lie here, one level above out.
    EXPECT_EQ(FolderNames(scratch.Path()), (std::vector<std::string>{"PANZER2.DAT", "out"}));
}

TEST(ExtractVerb, AnEntryNamedLikeTheArchiveDoesNotReplaceIt) {
    const ScratchFolder scratch;
    const Bytes archiveBytes = BuildArchiveBytes({{"PANZER2.DAT", Text("entry")}, {"B.SHP", Text("b")}});
    const std::string archive = scratch.Write("PANZER2.DAT", archiveBytes);
    // The target is the archive's own folder, so writing the first entry would overwrite the file
    // that the second still has to be read from. That entry alone is refused, and B.SHP is
    // written.
    const CliResult result = RunCli({"extract", archive, scratch.Path()});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_TRUE(Contains(result.Err, "\nFile number:  1 \"PANZER2.DAT\": that file is the archive being read\n"))
        << result.Err;
    EXPECT_EQ(ReadAll(archive), archiveBytes);
    EXPECT_EQ(ReadAll(scratch.File("B.SHP")), Text("b"));
}

TEST(ExtractVerb, NamesReachTheTerminalEscaped) {
    const ScratchFolder scratch;
    const std::string archive = scratch.Write(
        "PANZER2.DAT", BuildArchiveBytes({{"\x1B]0;OWNED\x07", Bytes(300000, 1)}, {"\x1B[31m/RED", Text("skipped")}}));
    // The progress line appears when stderr is a terminal, and it shows entry names too, so both
    // the progress and the final report have to escape them.
    CliSetting onTerminal;
    onTerminal.ErrorsToTerminal = true;
    const CliResult result = RunCli({"extract", archive, scratch.File("out")}, onTerminal);
    EXPECT_EQ(result.ExitStatus, 1);
    // The progress line's own "erase the line" is the only escape sequence that reaches the terminal.
    std::string rest = result.Err;
    // The wipe sequence is four characters long: carriage return, escape, [ and K. Once these are
    // cut out, an escape character still in the text must have come from an entry's name.
    for (std::size_t at; (at = rest.find("\r\x1b[K")) != std::string::npos;) rest.erase(at, 4);
    EXPECT_EQ(rest.find('\x1b'), std::string::npos) << result.Err;
    EXPECT_EQ(rest.find('\x07'), std::string::npos) << result.Err;
    EXPECT_TRUE(Contains(rest, "Extracting file: " + scratch.File("out") + "/\\x1B]0;OWNED\\x07")) << rest;
    EXPECT_TRUE(Contains(rest, "\"\\x1B[31M/RED\": the name holds \"/\"")) << rest;  // stored in capitals
}

TEST(ExtractVerb, RootAndMissingArchiveAreRefused) {
    const ScratchFolder scratch;
    const std::string archive = scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"A.SHP", Text("a")}}));
    const CliResult root = RunCli({"extract", archive, "/"});
    EXPECT_EQ(root.ExitStatus, 1);
    EXPECT_EQ(root.Err,
              "quilmark-cli: You must have a special folder for extracting files.\n"
              "This folder cannot be a Root-Folder like 'C:' nor can it be the same folder as this program is "
              "installed.\nCurrent Folder = /\n");
    // The refusal has to come before the first write; the status alone would not show that.
    EXPECT_FALSE(fs::exists("/A.SHP"));

    const CliResult missing = RunCli({"extract", scratch.File("NONE.DAT"), scratch.File("out")});
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_TRUE(Contains(missing.Err, scratch.File("NONE.DAT") + ": ")) << missing.Err;
    // The archive is opened before the target folder is made, so a mistyped archive name leaves no
    // empty folder behind.
    EXPECT_FALSE(fs::exists(scratch.File("out")));
}

TEST(BuildVerb, PacksTheFolderAsEitherKind) {
    const ScratchFolder scratch;
    scratch.Write("b.shp", Bytes(100, 2));
    scratch.Write("A.TXT", Text("text"));
    scratch.Write(".hidden", Text("not packed"));
    // The hidden file is left out, and A.TXT comes before b.shp.
    const Bytes expected = BuildArchiveBytes({{"A.TXT", Text("text")}, {"b.shp", Bytes(100, 2)}});

    const CliResult panzer = RunCli({"build", scratch.Path()});
    EXPECT_EQ(panzer.ExitStatus, 0) << panzer.Err;
    EXPECT_EQ(panzer.Out, "Your new PANZER2.DAT has been created and saved in:" + scratch.Path() + "/PANZER2.DAT\n");
    EXPECT_EQ(ReadAll(scratch.File("PANZER2.DAT")), expected);

    // The folder is given with a trailing slash this time, and the result must not differ for it.
    // PANZER2.DAT is expected after b.shp, which is an order without regard to case: by byte value
    // a capital P would come first.
    const CliResult modgen = RunCli({"build", scratch.Path() + "/", "--modgen"});
    EXPECT_EQ(modgen.ExitStatus, 0) << modgen.Err;
    // The older PANZER2.DAT is now an ordinary file of the folder.
    EXPECT_EQ(ReadAll(scratch.File("MODGEN.DAT")),
              BuildArchiveBytes({{"A.TXT", Text("text")}, {"b.shp", Bytes(100, 2)}, {"PANZER2.DAT", expected}}));
}

TEST(BuildVerb, FilesNotPackedAreNamedAndFailTheRun) {
    const ScratchFolder scratch;
    scratch.Write("A.TXT", Text("text"));
    // Opening a FIFO for reading normally waits for a writer, so build has to recognise it by its
    // type; reading it like a file would hang the test.
    ASSERT_EQ(::mkfifo(scratch.File("pipe").c_str(), 0600), 0);
    const CliResult result = RunCli({"build", scratch.Path()});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Out, "");
    // The archive is made from what could be packed, yet the success text goes to stderr along
    // with the list, because the status is 1.
    EXPECT_EQ(result.Err, "quilmark-cli: Your new PANZER2.DAT has been created and saved in:" + scratch.Path() +
                              "/PANZER2.DAT\n\n1 file was not packed:\n\"pipe\": it is a FIFO\n");
    EXPECT_EQ(ReadAll(scratch.File("PANZER2.DAT")), BuildArchiveBytes({{"A.TXT", Text("text")}}));
}

TEST(BuildVerb, AnInterruptLeavesTheOlderArchiveAndNoTemporaryFile) {
    const ScratchFolder scratch;
    // Eight files of 4 MiB make 32 MiB to pack, so that the build is still at work when the signal
    // arrives after 5 ms. If it finished sooner, the older archive would be replaced and the
    // checks below would fail.
    for (int i = 0; i < 8; ++i) scratch.Write("F" + std::to_string(i) + ".BIN", Bytes(4 << 20, static_cast<std::uint8_t>(i)));
    scratch.Write("PANZER2.DAT", Text("older archive"));
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        CliSetting interrupted;
        interrupted.Signal = signalNumber;
        interrupted.SignalDelayMilliseconds = 5;
        const CliResult result = RunCli({"build", scratch.Path()}, interrupted);
        // The status follows the shell's convention of 128 plus the signal number: 143 for SIGTERM
        // (15) and 130 for SIGINT (2).
        EXPECT_EQ(result.ExitStatus, 128 + signalNumber) << result.Err;
        EXPECT_EQ(result.Err, "quilmark-cli: interrupted; nothing was left half-written\n");
        EXPECT_EQ(ReadAll(scratch.File("PANZER2.DAT")), Text("older archive"));
        // rfind with position 0 can match at the start alone, so this tests for the prefix of a
        // temporary file's name.
        for (const std::string& name : FolderNames(scratch.Path())) EXPECT_NE(name.rfind(".quilmark-", 0), 0u) << name;
    }
}

TEST(BuildVerb, TheProgramsFolderIsRefused) {
    // The folder is taken from the path of the program under test, so the check holds wherever the
    // build puts it. It has to be free of a PANZER2.DAT beforehand, or the last check fails.
    const std::string programFolder = fs::path(QUILMARK_CLI_PATH).parent_path().string();
    const CliResult result = RunCli({"build", programFolder});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_TRUE(Contains(result.Err, "Current Folder = " + programFolder + "/\n")) << result.Err;
    EXPECT_FALSE(fs::exists(programFolder + "/PANZER2.DAT"));
}

TEST(BuildVerb, ShowsItsProgressOnATerminal) {
    const ScratchFolder scratch;
    scratch.Write("A.SHP", Bytes(5000, 3));
    CliSetting onTerminal;
    onTerminal.ErrorsToTerminal = true;
    const CliResult result = RunCli({"build", scratch.Path()}, onTerminal);
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    // The first text is drawn at once; later ones at most a few times a second.
    EXPECT_TRUE(result.Err.starts_with("\r\x1b[KCalculation internal offsets for the files in PANZER2.DAT"))
        << result.Err;
    // Ending with the wipe leaves the terminal line empty for what is printed next; the success
    // text goes to stdout and is checked there.
    EXPECT_TRUE(result.Err.ends_with("\r\x1b[K")) << result.Err;  // wiped at the end
    EXPECT_TRUE(Contains(result.Out, "has been created")) << result.Out;
}

TEST(DemoVerb, NeverReplacesAnArchive) {
    const ScratchFolder scratch;
    // The link's target lies in a second folder, so a write that followed the link would show up
    // outside the folder given to demo.
    const ScratchFolder outside;
    const std::string victim = outside.Write("victim", "keep me");
    fs::create_directory(scratch.File("file"));
    scratch.Write("file/PANZER2.DAT", "older archive");
    fs::create_directory(scratch.File("link"));
    fs::create_symlink(victim, scratch.File("link/PANZER2.DAT"));
    for (const char* folder : {"file", "link"}) {
        const std::string archive = scratch.File(folder) + "/PANZER2.DAT";
        const CliResult result = RunCli({"demo", scratch.File(folder)});
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_EQ(result.Err, "quilmark-cli: " + archive + ": exists already, and is left as it is\n");
        EXPECT_EQ(result.Out, "");
    }
    EXPECT_EQ(ReadAll(scratch.File("file/PANZER2.DAT")), Text("older archive"));
    // Two kinds of damage are ruled out: putting a new file in place of the link, and writing
    // through it into the target.
    EXPECT_TRUE(fs::is_symlink(scratch.File("link/PANZER2.DAT")));
    EXPECT_EQ(ReadAll(victim), Text("keep me"));
}

TEST(SaveListVerb, WritesShplistTxtInTheWorkingFolderOrTheGivenFile) {
    const ScratchFolder scratch;
    const std::string archive =
        scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"A.SHP", Text("a")}, {"MY FILE.PAL", Text("p")}}));
    CliSetting inScratch;
    // Without this the default shplist.txt would land in the folder the tests are run from.
    inScratch.WorkingFolder = scratch.Path();
    const CliResult defaulted = RunCli({"save-list", archive}, inScratch);
    EXPECT_EQ(defaulted.ExitStatus, 0) << defaulted.Err;
    EXPECT_EQ(defaulted.Out, "A list of all files in panzer2.dat are saved in shplist.txt\n");
    // The space in MY FILE.PAL is dropped from the list, lines end in CR LF, and an empty line
    // closes it.
    EXPECT_EQ(ReadAll(scratch.File("shplist.txt")), Text("A.SHP\r\nMYFILE.PAL\r\n\r\n"));

    const CliResult named = RunCli({"save-list", archive, scratch.File("other.txt")});
    EXPECT_EQ(named.ExitStatus, 0) << named.Err;
    EXPECT_EQ(ReadAll(scratch.File("other.txt")), Text("A.SHP\r\nMYFILE.PAL\r\n\r\n"));

    const CliResult unwritable = RunCli({"save-list", archive, scratch.File("no/such/folder.txt")});
    EXPECT_EQ(unwritable.ExitStatus, 1);
    EXPECT_TRUE(Contains(unwritable.Err, scratch.File("no/such/folder.txt") + ": ")) << unwritable.Err;
}

TEST(CompareVerb, WritesTheReportToTheHomeFolderOrTheGivenFile) {
    const ScratchFolder scratch;
    const std::string archive = scratch.Write(
        "PANZER2.DAT", BuildArchiveBytes({{"A.SHP", Text("a")}, {"B.SHP", Text("b")}, {"C.SHP", Text("c")}}));
    // c.shp matches C.SHP without regard to case, and A.SHP is in both, which leaves B.SHP for the
    // archive's column and D.SHP for the list's. B.SHP is shown as 1 because icon numbers count
    // from 0; D.SHP has no number, as it is not in the archive.
    const std::string list = scratch.Write("shplist.txt", "A.SHP\r\nc.shp\r\nD.SHP\r\n\r\n");
    const std::string expected =
        "The following differences was found between your Panzer2.dat and the shiplist\r\n\r\n"
        "      Present in    Present in   \r\n"
        "Icon# Panzer2.dat   Shiplist     \r\n"
        "    1 B.SHP\r\n"
        "                    D.SHP\r\n";

    // The value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. The program under test finds the home folder through this variable, so it is
    // changed just around the one call.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", scratch.Path().c_str(), 1);
    const CliResult defaulted = RunCli({"compare", archive, list});
    ::setenv("HOME", savedHome.c_str(), 1);
    // Differences found are a success here, with status 0, unlike the diff verb, which returns 1
    // for them.
    EXPECT_EQ(defaulted.ExitStatus, 0) << defaulted.Err;
    EXPECT_EQ(defaulted.Out, scratch.File("Shiplist-compare.txt") + "\n");
    EXPECT_EQ(ReadAll(scratch.File("Shiplist-compare.txt")), Text(expected));

    const CliResult named = RunCli({"compare", archive, list, scratch.File("report.txt")});
    EXPECT_EQ(named.ExitStatus, 0) << named.Err;
    EXPECT_EQ(ReadAll(scratch.File("report.txt")), Text(expected));

    const CliResult noList = RunCli({"compare", archive, scratch.File("none.txt"), scratch.File("r2.txt")});
    EXPECT_EQ(noList.ExitStatus, 1);
    EXPECT_TRUE(Contains(noList.Err, scratch.File("none.txt") + ": ")) << noList.Err;
    // A list that cannot be read must fail before the report is created.
    EXPECT_FALSE(fs::exists(scratch.File("r2.txt")));
}

}  // namespace
}  // namespace quilmark
