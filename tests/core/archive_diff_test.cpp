#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "archive/dat_writer.h"
#include "archive/palette.h"
#include "error_message.h"
#include "recording_progress_window.h"
#include "reports/archive_diff.h"
#include "reports/archive_diff_forms.h"
#include "scratch_folder.h"
#include "tools/build_dat.h"
#include "tools/demo_archive.h"
#include "tools/extract_all.h"

namespace quilmark {
namespace {

using testing::Bytes;
using testing::ErrorMessageOf;
using testing::RecordingProgressWindow;
using testing::ScratchFolder;

ArchiveDiff Diff(const std::string& a, const std::string& b) {
    RecordingProgressWindow progress;
    return DiffArchives(a, b, progress);
}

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

    // The demo's entries are not in building's order, so the rebuild holds them in another order.
    const ScratchFolder folder;
    RecordingProgressWindow progress;
    ExtractAll(ReadDatDirectory(demo), demo, folder.Path() + "/", progress);
    const std::string rebuilt = BuildDat(folder.Path() + "/", kPanzerDatName, progress).ArchivePath;
    const ArchiveDiff diff = Diff(demo, rebuilt);
    EXPECT_FALSE(diff.HasDifferences());
    EXPECT_EQ(diff.Same, itself.Same);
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
    const std::string b = scratch.Write("B.DAT", BuildArchiveBytes({{"GAME.PAL", PaletteEntry({{3, MakeColour(0x10, 0x20, 0x30)}, {255, 0xFFFFFF}})},
                                                                    {"NIGHT.PAL", unusedByteOnly}}));
    const ArchiveDiff diff = Diff(a, b);
    const std::vector<std::string> lines = DiffTextLines(diff);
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
    const nlohmann::json json = DiffJson(Diff(a, b));
    EXPECT_EQ(json["differences"], true);
    EXPECT_EQ(json["same"], 0);
    EXPECT_EQ(json["onlyInA"], nlohmann::json::parse(R"([{"index": 1, "name": "\u001b]0;X.TXT", "size": 1}])"));
    EXPECT_EQ(json["onlyInB"], nlohmann::json::array());
    EXPECT_EQ(json["changed"][0]["kind"], "text");
    EXPECT_EQ(json["changed"][0]["b"]["size"], 1);
    // Names that would drive a terminal are escaped in the text form.
    EXPECT_EQ(DiffTextLines(Diff(a, b))[0], "only in A: \\x1B]0;X.TXT (#1, 1 byte)");
}

TEST(DiffArchives, AnArchiveThatCannotBeReadIsNamed) {
    const ScratchFolder scratch;
    const std::string good = scratch.Write("GOOD.DAT", BuildArchiveBytes({}));
    const std::string bad = scratch.Write("BAD.DAT", Bytes("no"));
    EXPECT_EQ(ErrorMessageOf([&] { Diff(good, bad); }), bad + ": too short to be an archive (2 bytes)");
    RecordingProgressWindow progress;
    EXPECT_THROW(DiffArchives(bad, good, progress), QuilmarkError);
    EXPECT_EQ(progress.calls.back(), "hide");
}

}  // namespace
}  // namespace quilmark
