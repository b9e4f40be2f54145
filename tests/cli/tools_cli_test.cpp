#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ExtractVerb, WritesEveryEntryIntoTheFolderItMakes) {
    const ScratchFolder scratch;
    const std::string archive = scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"a.shp", Bytes(10, 1)},
                                                                               {"MY FILE.PAL", Text("pal")},
                                                                               {"EMPTY.TXT", {}}}));
    const std::string folder = scratch.File("out/new");
    const CliResult result = RunCli({"extract", archive, folder});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(result.Out, "All files from " + archive + " has been extracted into: " + folder + "/\n");
    EXPECT_EQ(result.Err, "");  // no progress line when stderr is no terminal
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"A.SHP", "EMPTY.TXT", "MY FILE.PAL"}));
    EXPECT_EQ(ReadAll(folder + "/A.SHP"), Bytes(10, 1));
    EXPECT_EQ(ReadAll(folder + "/MY FILE.PAL"), Text("pal"));
}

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
    EXPECT_EQ(FolderNames(scratch.Path()), (std::vector<std::string>{"PANZER2.DAT", "out"}));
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
    EXPECT_FALSE(fs::exists("/A.SHP"));

    const CliResult missing = RunCli({"extract", scratch.File("NONE.DAT"), scratch.File("out")});
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_TRUE(Contains(missing.Err, scratch.File("NONE.DAT") + ": ")) << missing.Err;
    EXPECT_FALSE(fs::exists(scratch.File("out")));
}

TEST(BuildVerb, PacksTheFolderAsEitherKind) {
    const ScratchFolder scratch;
    scratch.Write("b.shp", Bytes(100, 2));
    scratch.Write("A.TXT", Text("text"));
    scratch.Write(".hidden", Text("not packed"));
    const Bytes expected = BuildArchiveBytes({{"A.TXT", Text("text")}, {"b.shp", Bytes(100, 2)}});

    const CliResult panzer = RunCli({"build", scratch.Path()});
    EXPECT_EQ(panzer.ExitStatus, 0) << panzer.Err;
    EXPECT_EQ(panzer.Out, "Your new PANZER2.DAT has been created and saved in:" + scratch.Path() + "/PANZER2.DAT\n");
    EXPECT_EQ(ReadAll(scratch.File("PANZER2.DAT")), expected);

    const CliResult modgen = RunCli({"build", scratch.Path() + "/", "--modgen"});
    EXPECT_EQ(modgen.ExitStatus, 0) << modgen.Err;
    // The older PANZER2.DAT is now an ordinary file of the folder.
    EXPECT_EQ(ReadAll(scratch.File("MODGEN.DAT")),
              BuildArchiveBytes({{"A.TXT", Text("text")}, {"b.shp", Bytes(100, 2)}, {"PANZER2.DAT", expected}}));
}

TEST(BuildVerb, TheProgramsFolderIsRefused) {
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
    EXPECT_TRUE(result.Err.ends_with("\r\x1b[K")) << result.Err;  // wiped at the end
    EXPECT_TRUE(Contains(result.Out, "has been created")) << result.Out;
}

TEST(SaveListVerb, WritesShplistTxtInTheWorkingFolderOrTheGivenFile) {
    const ScratchFolder scratch;
    const std::string archive =
        scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"A.SHP", Text("a")}, {"MY FILE.PAL", Text("p")}}));
    CliSetting inScratch;
    inScratch.WorkingFolder = scratch.Path();
    const CliResult defaulted = RunCli({"save-list", archive}, inScratch);
    EXPECT_EQ(defaulted.ExitStatus, 0) << defaulted.Err;
    EXPECT_EQ(defaulted.Out, "A list of all files in panzer2.dat are saved in shplist.txt\n");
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
    const std::string list = scratch.Write("shplist.txt", "A.SHP\r\nc.shp\r\nD.SHP\r\n\r\n");
    const std::string expected =
        "The following differences was found between your Panzer2.dat and the shiplist\r\n\r\n"
        "      Present in    Present in   \r\n"
        "Icon# Panzer2.dat   Shiplist     \r\n"
        "    1 B.SHP\r\n"
        "                    D.SHP\r\n";

    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", scratch.Path().c_str(), 1);
    const CliResult defaulted = RunCli({"compare", archive, list});
    ::setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(defaulted.ExitStatus, 0) << defaulted.Err;
    EXPECT_EQ(defaulted.Out, scratch.File("Shiplist-compare.txt") + "\n");
    EXPECT_EQ(ReadAll(scratch.File("Shiplist-compare.txt")), Text(expected));

    const CliResult named = RunCli({"compare", archive, list, scratch.File("report.txt")});
    EXPECT_EQ(named.ExitStatus, 0) << named.Err;
    EXPECT_EQ(ReadAll(scratch.File("report.txt")), Text(expected));

    const CliResult noList = RunCli({"compare", archive, scratch.File("none.txt"), scratch.File("r2.txt")});
    EXPECT_EQ(noList.ExitStatus, 1);
    EXPECT_TRUE(Contains(noList.Err, scratch.File("none.txt") + ": ")) << noList.Err;
    EXPECT_FALSE(fs::exists(scratch.File("r2.txt")));
}

}  // namespace
}  // namespace quilmark
