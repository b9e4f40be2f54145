/*
 * Exercises the archive tools end to end with GoogleTest: the demo archive, the work folder rule,
 * making folders, the chunked copy, file replacement, extraction and building. Most tests write
 * small files or a hand-made archive into scratch folders, run a tool with a recording progress
 * window, and then compare the bytes on disk, the folder listing, the report text and the recorded
 * window calls. Cases that need missing permissions, a file size limit or a fatal signal run in a
 * forked child, so the test process keeps its own rights and limits. The choice between unnamed
 * and named temporary files is a switch that outlives a call, so the helper that flips it also
 * sets it back. Expected archives are either spelled out byte by byte or made by
 * BuildArchiveBytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include "archive/archive_state.h"
#include "archive/dat_directory_reader.h"
#include "archive/dat_writer.h"
#include "archive/palette.h"
#include "error_message.h"
#include "recording_progress_window.h"
#include "scratch_folder.h"
#include "unprivileged_child.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_entry_reader.h"
#include "sprite_fixtures.h"
#include "tools/build_dat.h"
#include "tools/chunked_copy.h"
#include "tools/demo_archive.h"
#include "tools/extract_all.h"
#include "tools/folder_files.h"
#include "tools/make_new_folder.h"
#include "tools/named_list.h"
#include "tools/interrupt_cleanup.h"
#include "tools/replacing_file.h"
#include "tools/temporary_files.h"
#include "tools/work_folder.h"

namespace quilmark {
namespace {

// What the demo archive must offer the program's views.
TEST(DemoArchive, HasSomethingForEveryView) {
    const std::vector<ArchiveMember> members = DemoArchiveMembers();
    std::map<std::string, std::vector<std::uint8_t>> entries;
    for (const ArchiveMember& member : members) {
        // The name has to fit the 13-byte name field of a directory record; a longer one would be
        // cut when stored. The next check matters because building stores names in capitals, so a
        // demo name in small letters would not survive extraction and rebuilding.
        EXPECT_LE(member.Name.size(), 13u) << member.Name;
        EXPECT_EQ(member.Name, Latin1UpperText(member.Name));
        EXPECT_TRUE(entries.emplace(member.Name, member.Bytes).second) << member.Name << " twice";
    }

    Palette builtin{};
    LoadBuiltinPalette(builtin);
    // operator[] adds an empty vector when the entry is missing, so a missing palette shows up
    // here as size 0. ASSERT rather than EXPECT ends the test before copy_n would read from that
    // empty vector.
    ASSERT_EQ(entries["GAME.PAL"].size(), 1024u);
    PaletteBytes paletteBytes{};
    std::copy_n(entries["GAME.PAL"].begin(), kPaletteByteCount, paletteBytes.begin());
    EXPECT_EQ(PaletteFromBytes(paletteBytes), builtin);

    std::multiset<PictureJudgement> judgements;
    int widest = 0, highest = 0, largestCount = 0, tankPictures = 0;
    for (const auto& [name, bytes] : entries) {
        if (!name.ends_with(".SHP")) continue;
        const testing::SpriteEntryFile file(bytes);
        const ShpEntryReader entry(file.File(), file.Place(), name);
        largestCount = std::max(largestCount, entry.PictureCount());
        // tankPictures starts at 0 and is set for this one name only, so an archive without
        // TANK.SHP fails the count check below as well as one with too few pictures.
        if (name == "TANK.SHP") tankPictures = entry.PictureCount();
        for (int number = 1; number <= entry.PictureCount(); ++number) {
            const std::optional<PictureHeader> header = entry.Header(number);
            const PictureJudgement judgement = JudgementOf(header);
            judgements.insert(judgement);
            // The header is an optional, and it is dereferenced only past this line. Pictures of
            // other judgements are counted but neither measured nor decoded, so the deliberately
            // broken ones cannot fail the decoding check.
            if (judgement != PictureJudgement::Ok) continue;
            // Cols and Rows hold the last column and row, counted from 0, so the size is one more:
            // Cols of 497 means a picture 498 wide. The surface below has to be made with the same
            // + 1 to hold the whole picture.
            widest = std::max(widest, header->Cols + 1);
            highest = std::max(highest, header->Rows + 1);
            IndexedSurface surface(header->Cols + 1, header->Rows + 1);
            EXPECT_FALSE(entry.Decode(number, *header, surface).CodesRanOut) << name << " " << number;
        }
    }
    EXPECT_GE(tankPictures, 24);
    EXPECT_GT(widest, 497);  // wider and higher than the picture frame
    EXPECT_GT(highest, 438);
    EXPECT_GE(largestCount, 300);
    EXPECT_GE(judgements.count(PictureJudgement::Empty), 1u);
    EXPECT_GE(judgements.count(PictureJudgement::FormatErrors), 1u);
    EXPECT_EQ(judgements.count(PictureJudgement::InvalidPosition), 0u);

    const std::string text(entries["README.TXT"].begin(), entries["README.TXT"].end());
    EXPECT_TRUE(text.ends_with("\r\n"));
    // Walks from one line feed to the next and looks at the byte before it, so a single bare line
    // feed in the middle of the text is found too, which the check of the last line end above
    // would miss.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        EXPECT_EQ(text[at - 1], '\r') << "line end at " << at;
    }
    for (const char* other : {"NIGHT.PAL", "ENGINE.WAV", "LEVEL1.MAP"}) EXPECT_FALSE(entries[other].empty()) << other;
}

TEST(DemoArchive, IsWrittenAsPanzer2Dat) {
    const testing::ScratchFolder folder;
    const std::string path = WriteDemoArchive(folder.Path());
    EXPECT_EQ(path, folder.File("PANZER2.DAT"));
    std::vector<std::string> names;
    // The callback also runs for the closing record, which has an empty name. That is why the
    // expected list below gets one more empty string after the members, and why comparing whole
    // vectors proves the order as well as the names.
    ReadDatDirectory(path, [&](int, std::int32_t, const std::string& listText) { names.push_back(listText); });
    std::vector<std::string> expected;
    for (const ArchiveMember& member : DemoArchiveMembers()) expected.push_back(member.Name);
    expected.push_back("");  // the EndRecord
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace quilmark

namespace quilmark {
namespace {

namespace fs = std::filesystem;
using testing::AppendInt32;
using testing::Bytes;
using testing::ErrorMessageOf;
using testing::FolderNames;
using testing::GiveUpRoot;
using testing::InChildProcess;
using testing::InUnprivilegedChild;
using testing::OpenToEveryone;
using testing::ReadAll;
using testing::RecordingProgressWindow;
using testing::ScratchFolder;
using namespace std::string_literals;
using namespace std::string_view_literals;

// Gives the same bytes for the same size and seed, since std::mt19937 has a fixed output for a
// given seed. Tests can therefore call it a second time for the expected content instead of
// keeping a copy. Each byte is the low eight bits of one draw, so a shorter pattern is the
// beginning of a longer one with the same seed.
std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    std::mt19937 random(seed);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// An archive whose names are stored exactly as given (13 bytes each, NULs and all).
std::vector<std::uint8_t> RawArchive(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
    std::vector<std::uint8_t> bytes;
    // One more than the entries, because the closing record is counted too. An archive without
    // entries would have a count of 1.
    const auto count = static_cast<std::int32_t>(entries.size() + 1);
    AppendInt32(bytes, count);
    // The data begins behind the count and all records: 4 bytes plus 17 per record, 4 for the
    // offset and 13 for the name. With one entry the count is 2, so the first offset is 4 + 2 x 17
    // = 38.
    std::int32_t offset = static_cast<std::int32_t>(FirstDataOffset(count));
    for (const auto& [name, data] : entries) {
        AppendInt32(bytes, offset);
        std::string field = name;
        // Fills a short name with NULs and cuts a long one, so the field is 13 bytes in either
        // case. NULs within the given name stay where they are, which is how the tests get names
        // that a normal build would not store.
        field.resize(kNameFieldSize, '\0');
        bytes.insert(bytes.end(), field.begin(), field.end());
        offset += static_cast<std::int32_t>(data.size());
    }
    // The closing record carries the offset behind the last data byte, which equals the file
    // length. With one entry of 100 bytes it is 38 + 100 = 138. A reader gets the last entry's
    // size from it, as the difference to the offset before.
    AppendInt32(bytes, offset);
    bytes.insert(bytes.end(), kNameFieldSize, 0);
    for (const auto& entry : entries) bytes.insert(bytes.end(), entry.second.begin(), entry.second.end());
    return bytes;
}

// The archive written into its own folder and opened as the open dialog would.
struct OpenedArchive {
    // Members are destroyed in reverse order, so the state goes before the folder that holds its
    // archive. Tests also use this folder to change or remove the archive after it was opened.
    ScratchFolder home;
    ArchiveState state;
    explicit OpenedArchive(const std::vector<std::uint8_t>& bytes) {
        OpenArchive(state, home.Write("PANZER2.DAT", bytes));
    }
};

// The tools take a folder text that ends in a separator and put file names straight behind it.
// ScratchFolder::Path() comes without one, so tests that call them directly add it here.
std::string Slash(const std::string& folder) { return folder + "/"; }

// ---------------------------------------------------------------------------------------------
// The work folder rule

TEST(CheckWorkFolder, RefusesRootsAndTheProgramFolder) {
    ScratchFolder scratch;
    const std::string volume = scratch.File("volume");
    const std::string app = scratch.File("app");
    fs::create_directories(volume + "/A");
    fs::create_directories(app);
    fs::create_directory_symlink(app, scratch.File("link-to-app"));
    // The roots are handed in, so an ordinary scratch folder can stand for a mounted volume and
    // the test needs no real mount.
    const std::vector<std::string> roots{"/", volume};
    struct Case {
        std::string folder;
        WorkFolderVerdict verdict;
    };
    // The verdict has to follow the folder meant and not its spelling. "volume/A/../" is the
    // volume itself and the link leads to the program folder, so both are refused although neither
    // text equals the refused path. A folder that does not exist yet is allowed, so the check must
    // not fail on a path it cannot look up.
    const Case cases[] = {
        {"/", WorkFolderVerdict::Refused},
        {volume + "/", WorkFolderVerdict::Refused},
        {volume + "/A/../", WorkFolderVerdict::Refused},  // the same root, written another way
        {volume + "/A/", WorkFolderVerdict::Allowed},
        {app + "/", WorkFolderVerdict::Refused},
        {scratch.File("link-to-app") + "/", WorkFolderVerdict::Refused},
        {scratch.File("APP") + "/", WorkFolderVerdict::Allowed},  // another letter case is another folder
        {scratch.File("not-made-yet") + "/", WorkFolderVerdict::Allowed},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckWorkFolder(c.folder, app, roots), c.verdict) << c.folder;
}

TEST(CheckWorkFolder, WorkFolderGetsItsSeparator) {
    EXPECT_EQ(WorkFolderFromText("/home/a/A"), "/home/a/A/");
    EXPECT_EQ(WorkFolderFromText("/home/a/A/"), "/home/a/A/");
    // An empty text turns into "/", not into the current folder. The next check relies on that: an
    // empty folder field ends as a refused root instead of letting the tool work in some
    // unexpected place.
    EXPECT_EQ(WorkFolderFromText(""), "/");
    EXPECT_EQ(CheckWorkFolder(WorkFolderFromText(""), "/opt/quilmark", {"/"}), WorkFolderVerdict::Refused);
}

TEST(CheckWorkFolder, RefusalMessages) {
    EXPECT_EQ(ExtractionFolderRefusedMessage("/"),
              "You must have a special folder for extracting files.\r\n"
              "This folder cannot be a Root-Folder like 'C:' nor can it be the same folder as this program is "
              "installed.\r\nCurrent Folder = /");
    EXPECT_EQ(BuildFolderRefusedMessage("/media/usb/"),
              "You must have a special folder for the files that is used for making Panzer2.dat.\r\n"
              "This folder cannot be a Root-Folder like 'C:' nor can it be the same folder as this program is "
              "installed.\r\nCurrent Folder = /media/usb/");
}

// ---------------------------------------------------------------------------------------------
// Make New Folder

TEST(MakeNewFolder, BlankNamesMakeNothing) {
    ScratchFolder scratch;
    // An empty optional means that no name was given. It is a quiet outcome, kept apart from the
    // exception that a failed creation throws, so the caller need not show an error.
    for (const char* name : {"", "   "}) EXPECT_FALSE(MakeNewFolder(Slash(scratch.Path()), name).has_value());
    EXPECT_TRUE(FolderNames(scratch.Path()).empty());
}

TEST(MakeNewFolder, UsesTheNameAsTyped) {
    ScratchFolder scratch;
    // The blanks at both ends are part of the name and are kept. Only a name that consists of
    // nothing but blanks counts as no name, so trimming here would make a different folder from
    // the one typed.
    const auto made = MakeNewFolder(Slash(scratch.Path()), " new one ");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(*made, scratch.File(" new one "));
    EXPECT_TRUE(fs::is_directory(*made));
}

TEST(MakeNewFolder, FailureCarriesTheErrorNumber) {
    ScratchFolder scratch;
    try {
        // The parent folder does not exist, so creation fails with ENOENT, which is 2 on Linux and
        // is the number the message shows. FAIL() on the next line is reached only if nothing was
        // thrown; without it a silent success would pass the test.
        MakeNewFolder(Slash(scratch.File("missing")), "x");
        FAIL();
    } catch (const FolderCreationError& error) {
        EXPECT_EQ(error.ErrorNumber(), ENOENT);
        EXPECT_EQ(FolderCreationFailedMessage(error.ErrorNumber()),
                  "Problem encountered while trying to make new Folder. The error reported from Windows is: "
                  "Error Number:  2");
        // With a second argument the message gets the system's own text on a further line, while
        // the first part stays the same as in the form without it.
        EXPECT_EQ(FolderCreationFailedMessage(2, error.what()),
                  FolderCreationFailedMessage(2) + "\r\n" + error.what());
    }
}

// ---------------------------------------------------------------------------------------------
// ChunkedCopy

std::vector<BarStep> StepsOf(std::int64_t size, std::int16_t& counter) {
    // The counter is taken by reference and carries the small steps over to the next file, so
    // callers read it only after this function has drained all steps. Next() ends the loop by
    // returning an empty optional.
    ChunkedCopyBarSteps steps(size, counter);
    std::vector<BarStep> all;
    while (auto step = steps.Next()) all.push_back(*step);
    return all;
}

std::vector<int> ValuesOf(const std::vector<BarStep>& steps) {
    std::vector<int> values;
    for (const BarStep& step : steps) values.push_back(step.Value);
    return values;
}

TEST(ChunkedCopy, BarValuesFollowTheChunks) {
    struct Case {
        std::int64_t size;
        std::int16_t counterBefore;
        std::vector<int> values;
        std::int16_t counterAfter;
    };
    // A chunk size is used when more than that many bytes are left, and then as often as it fits.
    // 20000 bytes give 2 x 8192 with 3616 left, 3 x 1024 with 544 left, 4 x 128 with 32 left, and
    // 4 x 8. Chunks of 8192 and 1024 move the bar each time, the latter counting from 1024 again.
    // Smaller ones only add to the counter, here 512 + 32 = 544, and the bar moves when the
    // counter goes past 1024.
    const Case cases[] = {
        {0, 0, {}, 0},
        {1, 0, {}, 1},                                                    // one single byte
        {8, 0, {}, 8},                                                    // exactly 8: eight single bytes
        {128, 0, {}, 128},                                                // exactly 128: sixteen 8-byte chunks
        {8192, 0, {1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192}, 0},  // exactly 8192: eight of 1024
        {8193, 0, {8192}, 1},
        {1024, 0, {}, 1024},        // exactly 1024: eight 128-byte chunks, the counter just not past
        {9216, 0, {8192}, 1024},
        {16384, 0, {8192, 16384}, 0},
        {20000, 0, {8192, 16384, 1024, 2048, 3072}, 544},  // 2 x 8192, 3 x 1024, 4 x 128, 4 x 8
        {3000, 0, {1024, 2048}, 952},
        {1000, 1000, {128}, 872},  // the carried counter passes 1024 at the first 128-byte chunk
        {8, 1020, {5}, 3},          // ... or at the fifth single byte
    };
    // Both results are compared because the counter matters to the next file. For 8 bytes with
    // 1020 carried in, the fifth byte makes 1025, the bar moves and the counter returns to 0; the
    // last three bytes leave 3.
    for (const Case& c : cases) {
        std::int16_t counter = c.counterBefore;
        EXPECT_EQ(ValuesOf(StepsOf(c.size, counter)), c.values) << c.size;
        EXPECT_EQ(counter, c.counterAfter) << c.size;
    }
}

TEST(ChunkedCopy, StepsAnnounceTheChunkTheyStart) {
    std::int16_t counter = 1020;
    // 17416 bytes: two chunks of 8192 leave 1032, which is more than 1024, so one chunk of 1024
    // follows and 8 single bytes remain. The large chunks do not touch the counter, so it is still
    // 1020 when the single bytes begin, and the fifth one takes it to 1025.
    const std::vector<BarStep> steps = StepsOf(16384 + 1024 + 8, counter);
    ASSERT_EQ(steps.size(), 4u);
    // Position is where the chunk begins, while Value is what the bar shows for it. The first step
    // thus has position 0 and the last one 17412, the start of the fifth single byte and not its
    // end.
    EXPECT_EQ(steps[0].Position, 0);
    EXPECT_EQ(steps[1].Position, 8192);
    EXPECT_EQ(steps[2].Position, 16384);  // the 1024-byte step: 17408 is not more than 1024 over
    EXPECT_EQ(steps[2].Value, 1024);
    EXPECT_EQ(steps[3].Position, 16384 + 1024 + 4);  // the fifth single byte
}

// Hands out its bytes in awkward pieces, to show that the split does not matter.
class PieceSource : public ByteSource {
public:
    PieceSource(std::vector<std::uint8_t> bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
    std::span<const std::uint8_t> NextBytes(std::size_t maxBytes) override {
        // The smallest of the three limits wins: what the caller can take, the piece size and what
        // is left. Once all bytes are handed out the last one is 0, so the span is empty, and that
        // is how the copy learns that the source has ended.
        const std::size_t count = std::min({maxBytes, piece_, bytes_.size() - next_});
        // The span points into bytes_ and is not a copy, so it may be used only as long as this
        // source lives. bytes_ is not changed after construction, so earlier spans stay valid
        // through later calls.
        const std::span<const std::uint8_t> out(bytes_.data() + next_, count);
        next_ += count;
        return out;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t piece_;
    std::size_t next_ = 0;
};

// Collects what is written in the order of the calls, so a test can compare the whole output at
// once, whatever the size of the single writes.
class VectorSink : public ByteSink {
public:
    void Write(std::span<const std::uint8_t> bytes) override { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    std::vector<std::uint8_t> bytes_;
};

TEST(ChunkedCopy, CopiesEveryByteInOrderAndMovesTheBarAsTheStepsSay) {
    // The pieces run from one byte to more than the whole data, so chunk borders fall inside
    // pieces and pieces end inside chunks. Neither the copied bytes nor the bar may depend on
    // that.
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{5000}, std::size_t{1} << 20}) {
        const std::vector<std::uint8_t> data = Pattern(40000, 1);
        PieceSource source(data, piece);
        VectorSink sink;
        RecordingProgressWindow window;
        std::int16_t counter = 0;
        // The source holds 40000 bytes and 30001 are asked for, so the copy must stop at the size
        // and not at the end of the source. The size uses every chunk size: 3 x 8192, 5 x 1024, 2
        // x 128, 6 x 8 and one single byte, which leaves the counter at 256 + 48 + 1 = 305.
        EXPECT_EQ(ChunkedCopy(source, sink, 30001, counter, window), 30001);
        EXPECT_EQ(sink.bytes_, std::vector<std::uint8_t>(data.begin(), data.begin() + 30001)) << piece;
        std::int16_t expectedCounter = 0;
        std::vector<std::string> expected;
        // The expected bar calls come from the steps alone, without any copying. This ties the two
        // together: the copy may report only what ChunkedCopyBarSteps announces for the same size
        // and starting counter.
        for (int value : ValuesOf(StepsOf(30001, expectedCounter))) expected.push_back("value file " + std::to_string(value));
        EXPECT_EQ(window.calls, expected) << piece;
        EXPECT_EQ(counter, expectedCounter);
    }
}

TEST(ChunkedCopy, StopsWhereTheSourceEnds) {
    PieceSource source(Pattern(100, 2), 64);
    VectorSink sink;
    RecordingProgressWindow window;
    std::int16_t counter = 0;
    // The source has 100 bytes, handed out as 64 and 36, and then returns an empty span. The copy
    // returns the number of bytes really moved and does not throw; it is for the caller to compare
    // that with the 150 it asked for.
    EXPECT_EQ(ChunkedCopy(source, sink, 150, counter, window), 100);
    EXPECT_EQ(sink.bytes_, Pattern(100, 2));
}

// ---------------------------------------------------------------------------------------------
// Writing files without losing the older one

// Runs a test's body once with unnamed temporary files and once as a file system without them.
void ForBothKindsOfTemporaryFile(const std::function<void(const std::string& kind)>& body) {
    for (const bool unnamed : {true, false}) {
        // The setting stays in force after this call and is read when files are opened later. The
        // line after the loop turns unnamed files on again, so the tests that follow do not depend
        // on which kind ran last here.
        UseUnnamedTemporaryFiles(unnamed);
        body(unnamed ? "unnamed" : "named");
    }
    UseUnnamedTemporaryFiles(true);
}

TEST(ReplacingFile, NothingChangesUntilCommitAndNoNameShowsAPartialFile) {
    ForBothKindsOfTemporaryFile([](const std::string& kind) {
        ScratchFolder scratch;
        const std::string path = scratch.Write("OLD.TXT", "old content");
        ::chmod(path.c_str(), 0640);
        {
            // The inner block matters: the file object is gone before the content and permissions
            // are checked. Until Commit the old name must show the old content, because the new
            // bytes go to a temporary file first.
            ReplacingFile file(path, ReplaceMode::ThroughTemporary);
            file.Write("new"sv);
            EXPECT_NE(file.WritingPath(), path) << kind;
            EXPECT_EQ(ReadAll(path), Bytes("old content")) << kind;
            file.Commit(false);
        }
        EXPECT_EQ(ReadAll(path), Bytes("new")) << kind;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The new file takes over the permission bits of the one it replaces. 0640 was set on
        // purpose, so that the bits a newly created file would get by default are unlikely to hide
        // a mistake.
        EXPECT_EQ(info.st_mode & 0777, 0640u) << kind;
        {
            // Leaves the block without Commit. The destructor has to drop the temporary file, so
            // the old name keeps "new" and the folder listing at the end shows no extra file.
            ReplacingFile abandoned(path, ReplaceMode::ThroughTemporary);
            abandoned.Write("never"sv);
        }
        // The abandoned round comes first, so NEW.TXT can exist at the end only through the
        // committed one. In the other order a leftover from the first round could not be told
        // apart.
        for (const bool commit : {false, true}) {
            ReplacingFile newName(scratch.File("NEW.TXT"), ReplaceMode::ThroughTemporary);
            newName.Write("complete"sv);
            EXPECT_FALSE(fs::exists(scratch.File("NEW.TXT"))) << kind;  // a new name too appears only whole
            // An unnamed temporary file has no path in the folder, so WritingPath() is empty for
            // it, while a named one gives its path. This also shows that the switch really took
            // effect in both rounds.
            EXPECT_EQ(newName.WritingPath().empty(), kind == "unnamed");
            if (commit) newName.Commit(false);
        }
        EXPECT_EQ(ReadAll(path), Bytes("new")) << kind;
        EXPECT_EQ(ReadAll(scratch.File("NEW.TXT")), Bytes("complete")) << kind;
        EXPECT_EQ(FolderNames(scratch.Path()), (std::vector<std::string>{"NEW.TXT", "OLD.TXT"})) << kind;
    });
}

TEST(ReplacingFile, ReplacesALinkInsteadOfFollowingIt) {
    ForBothKindsOfTemporaryFile([](const std::string& kind) {
        ScratchFolder outside;
        ScratchFolder scratch;
        const std::string victim = outside.Write("victim", "keep me");
        // One link leads to an existing file and one to nothing. Writing through the first would
        // destroy the victim, and through the second would create "nowhere" in the other folder;
        // the two checks on the outside folder at the end cover both.
        fs::create_symlink(victim, scratch.File("A.SHP"));
        fs::create_symlink(outside.File("nowhere"), scratch.File("B.SHP"));
        for (const char* name : {"A.SHP", "B.SHP"}) {
            // This mode may rewrite a file in place, but only when the folder takes no new file.
            // The folder here is open, so even this mode has to go through a temporary file and
            // put it in place of the link.
            ReplacingFile file(scratch.File(name), ReplaceMode::InPlaceWhenFolderIsClosed);
            file.Write("entry"sv);
            file.Commit(false);
            EXPECT_FALSE(fs::is_symlink(scratch.File(name))) << kind;
            EXPECT_EQ(ReadAll(scratch.File(name)), Bytes("entry")) << kind;
        }
        EXPECT_EQ(ReadAll(victim), Bytes("keep me")) << kind;
        EXPECT_EQ(FolderNames(outside.Path()), std::vector<std::string>{"victim"}) << kind;
    });
}

TEST(ReplacingFile, NewFileOnlyLeavesWhatIsThere) {
    ForBothKindsOfTemporaryFile([](const std::string& kind) {
        ScratchFolder outside;
        ScratchFolder scratch;
        const std::string victim = outside.Write("victim", "keep me");
        scratch.Write("FILE", "older");
        fs::create_symlink(victim, scratch.File("LINK"));
        fs::create_symlink(outside.File("nowhere"), scratch.File("DANGLING"));
        // A link counts as an existing name even when it leads nowhere. A check that follows links
        // would call DANGLING free and would then create a file in the outside folder.
        for (const char* name : {"FILE", "LINK", "DANGLING"}) {
            EXPECT_EQ(ErrorMessageOf([&] { ReplacingFile file(scratch.File(name), ReplaceMode::NewFileOnly); }),
                      scratch.File(name) + ": exists already, and is left as it is")
                << kind;
        }
        // A file that turns up while the new one is written is left alone too.
        ReplacingFile late(scratch.File("LATE"), ReplaceMode::NewFileOnly);
        // The name was free when the object was made, so the constructor let it pass. The other
        // file appears before Commit, which therefore has to test the name again in the very step
        // that gives the new file its name, and fail rather than replace.
        late.Write("new"sv);
        scratch.Write("LATE", "came first");
        EXPECT_EQ(ErrorMessageOf([&] { late.Commit(false); }), scratch.File("LATE") + ": exists already, and is left as it is");
        ReplacingFile fresh(scratch.File("FRESH"), ReplaceMode::NewFileOnly);
        fresh.Write("new"sv);
        fresh.Commit(true);
        EXPECT_EQ(ReadAll(scratch.File("FRESH")), Bytes("new")) << kind;
        EXPECT_EQ(ReadAll(scratch.File("LATE")), Bytes("came first")) << kind;
        EXPECT_EQ(ReadAll(scratch.File("FILE")), Bytes("older")) << kind;
        EXPECT_EQ(ReadAll(victim), Bytes("keep me")) << kind;
    });
}

// scratch/closed, holding these files (name, content, permissions): a folder that only root may
// write to, in a scratch folder everyone may enter. A file that may not be written has no write bit
// for anyone, since a test run by a user other than root writes as the files' owner.
std::string ClosedFolder(const ScratchFolder& scratch,
                         const std::vector<std::tuple<std::string, std::string, mode_t>>& files) {
    OpenToEveryone(scratch.Path());
    const std::string closed = scratch.File("closed");
    fs::create_directory(closed);
    // The files have to be written before the folder loses its write bits, because a test run by
    // an ordinary user could create nothing afterwards. chmod sets the exact mode, whatever the
    // umask took away when the file was created.
    for (const auto& [name, content, mode] : files) ::chmod(scratch.Write("closed/" + name, content).c_str(), mode);
    ::chmod(closed.c_str(), 0555);
    return closed;
}

TEST(ReplacingFile, FolderThatTakesNoNewFile) {
    ScratchFolder scratch;
    const std::string closed = ClosedFolder(scratch, {{"WRITABLE", "older content, longer than the new", 0666},
                                                      {"LOCKED", "locked", 0444},
                                                      {"LINKED", "one file of two names", 0666}});
    const std::string writable = closed + "/WRITABLE";
    const std::string locked = closed + "/LOCKED";
    const std::string linked = closed + "/LINKED";
    // Gives the file a second name outside the closed folder, so its link count is 2. The content
    // would be writable, and only the second name makes rewriting in place wrong here.
    fs::create_hard_link(linked, scratch.File("OTHER NAME"));
    // Runs in a child without root's rights, since root is not held back by permission bits and
    // the folder would not be closed to it. An exception in the child comes back as a text that
    // starts with "error: ", so success and failure are both compared as strings.
    const auto write = [](const std::string& path, ReplaceMode mode) {
        return InUnprivilegedChild([=] {
            ReplacingFile file(path, mode);
            file.Write("new"sv);
            file.Commit(true);
            return file.RewritesInPlace() ? "in place" : "replaced";
        });
    };
    // Only where asked, and only a plain file that may be written, is rewritten in place.
    EXPECT_EQ(write(writable, ReplaceMode::ThroughTemporary),
              "error: " + writable + ": cannot create a temporary file beside it: permission denied");
    EXPECT_EQ(ReadAll(writable), Bytes("older content, longer than the new"));
    EXPECT_EQ(write(writable, ReplaceMode::InPlaceWhenFolderIsClosed), "in place");
    // The older content is longer than the new one, so this also proves that the rewrite cuts the
    // file. Without that, the rest of the old text would follow the three new bytes.
    EXPECT_EQ(ReadAll(writable), Bytes("new"));
    EXPECT_EQ(write(locked, ReplaceMode::InPlaceWhenFolderIsClosed),
              "error: " + locked + ": cannot create a temporary file beside it: permission denied");
    // There is no file to rewrite under this name, and the folder takes no new one. The mode
    // therefore ends with the same error as the plain one instead of finding another way.
    EXPECT_EQ(write(closed + "/NEW", ReplaceMode::InPlaceWhenFolderIsClosed),
              "error: " + closed + "/NEW: cannot create a temporary file beside it: permission denied");
    // Rewriting a file of two names would change the other name's content too.
    EXPECT_EQ(write(linked, ReplaceMode::InPlaceWhenFolderIsClosed),
              "error: " + linked + ": cannot create a temporary file beside it: permission denied");
    EXPECT_EQ(ReadAll(locked), Bytes("locked"));
    EXPECT_EQ(ReadAll(linked), Bytes("one file of two names"));
    EXPECT_EQ(FolderNames(closed), (std::vector<std::string>{"LINKED", "LOCKED", "WRITABLE"}));
}

TEST(ReplacingFile, FailuresNameTheFileAndLeaveNothingBehind) {
    ScratchFolder scratch;
    fs::create_directory(scratch.File("SUB"));
    ::mkfifo(scratch.File("FIFO").c_str(), 0644);
    // The constructor alone has to fail; nothing is written or committed in these checks. A caller
    // thus learns that a target is impossible before it has produced any content.
    EXPECT_EQ(ErrorMessageOf([&] { ReplacingFile file(scratch.File("SUB"), ReplaceMode::ThroughTemporary); }),
              scratch.File("SUB") + ": cannot replace: it is a folder");
    EXPECT_EQ(ErrorMessageOf([&] { ReplacingFile file(scratch.File("NO/X"), ReplaceMode::ThroughTemporary); }),
              scratch.File("NO/X") + ": cannot create a temporary file beside it: no such file or directory");
    // Devices and FIFOs stay what they are, and links to them: /dev/null or /dev/stdout replaced by a
    // file would be a disaster.
    fs::create_symlink("/dev/null", scratch.File("TO-NULL"));
    fs::create_symlink(scratch.File("FIFO"), scratch.File("TO-FIFO"));
    // What /dev/stdout leads to while the output goes into a file.
    const int stream = ::open(scratch.Write("OUT", "").c_str(), O_RDONLY);
    // On Linux this path leads to whatever the descriptor has open, here the plain file OUT. A
    // test of the target's type alone would see an ordinary file and replace the link, so links of
    // this kind have to be recognised as streams.
    fs::create_symlink("/proc/self/fd/" + std::to_string(stream), scratch.File("TO-STREAM"));
    const std::pair<std::string, const char*> specials[] = {
        {scratch.File("FIFO"), "a FIFO, device or socket"},
        {"/dev/null", "a FIFO, device or socket"},
        {scratch.File("TO-NULL"), "a link to a device or stream"},
        {scratch.File("TO-FIFO"), "a link to a device or stream"},
        {scratch.File("TO-STREAM"), "a link to a device or stream"},
    };
    for (const auto& [special, what] : specials) {
        EXPECT_EQ(ErrorMessageOf([&] { ReplacingFile file(special, ReplaceMode::ThroughTemporary); }),
                  special + ": cannot replace: it is " + what);
    }
    EXPECT_TRUE(fs::is_fifo(scratch.File("FIFO")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_symlink(scratch.File("TO-NULL")));
    ::close(stream);

    // A disk that fills up while the file is written, in a child whose files may not grow past 1000 bytes.
    ForBothKindsOfTemporaryFile([&](const std::string& kind) {
        const std::string path = scratch.Write("OLD", "older");
        const std::string message = InChildProcess([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing
            // the process. The limit is set in the child only; a process without special rights
            // could not raise the hard limit again, and later tests need larger files.
            const rlimit limit{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ReplacingFile file(path, ReplaceMode::ThroughTemporary, 512);
            // Ten writes of 300 bytes make 3000, three times the limit, and the buffer of 512
            // bytes is flushed on the way. The failure therefore appears whether the bytes reach
            // the file during a write or only at Commit.
            for (int i = 0; i < 10; ++i) file.Write(std::vector<std::uint8_t>(300, 1));
            file.Commit(true);
            return std::string("written");
        });
        EXPECT_EQ(message, "error: " + path + ": write error: file too large") << kind;
        EXPECT_EQ(ReadAll(path), Bytes("older")) << kind;
        EXPECT_EQ(FolderNames(scratch.Path()),
                  (std::vector<std::string>{"FIFO", "OLD", "OUT", "SUB", "TO-FIFO", "TO-NULL", "TO-STREAM"}))
            << kind;
    });
}

TEST(ReplacingFile, StaleTemporaryFilesOfKilledRunsAreRemoved) {
    ScratchFolder scratch;
    const pid_t gone = ::fork();
    // The child ends at once, and waiting for it removes its process entry, so its number belongs
    // to no running process. Without the wait it would linger as a zombie and its number would
    // still look alive.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(::getpid());
    // A leftover is recognised by its whole name: the prefix, a process number, a dash, a number
    // and ".tmp". The names that follow each miss one condition: the process still runs, "x" is no
    // number, the second number is absent, or the leading dot is.
    scratch.Write(".quilmark-" + dead + "-0.tmp", "left by a killed run");
    scratch.Write(".quilmark-" + dead + "-17.tmp", "and another");
    scratch.Write(".quilmark-" + alive + "-3.tmp", "a run that still works here");
    scratch.Write(".quilmark-" + dead + "-x.tmp", "not the pattern");
    scratch.Write(".quilmark-" + dead + ".tmp", "nor this");
    scratch.Write("quilmark-" + dead + "-1.tmp", "nor this");
    ScratchFolder outside;
    const std::string victim = outside.Write("victim", "keep me");
    // The names of this link and of the folder below fit the pattern with a dead process number,
    // yet both must stay. Only plain files are removed, which is why the result is 2 and not 4.
    fs::create_symlink(victim, scratch.File(".quilmark-" + dead + "-5.tmp"));
    fs::create_directory(scratch.File(".quilmark-" + dead + "-6.tmp"));

    EXPECT_EQ(RemoveStaleTemporaryFiles(Slash(scratch.Path())), 2);
    EXPECT_EQ(FolderNames(scratch.Path()),
              (std::vector<std::string>{".quilmark-" + alive + "-3.tmp", ".quilmark-" + dead + "-5.tmp",
                                        ".quilmark-" + dead + "-6.tmp", ".quilmark-" + dead + "-x.tmp",
                                        ".quilmark-" + dead + ".tmp", "quilmark-" + dead + "-1.tmp"}));
    EXPECT_EQ(ReadAll(victim), Bytes("keep me"));
    // A folder that does not exist counts as having nothing to remove. Tidying is a side job, so
    // it must not throw before the real work reports the missing folder itself.
    EXPECT_EQ(RemoveStaleTemporaryFiles(scratch.File("missing/")), 0);

    // Whatever writes into a folder tidies it the first time, not only building and extraction.
    const std::string leftByExport = scratch.Write(".quilmark-" + dead + "-9.tmp", "left by a killed export");
    ReplacingFile picture(scratch.File("TANK_0001.png"), ReplaceMode::ThroughTemporary);
    picture.Write("png");
    picture.Commit(false);
    // The new leftover was made after the direct call above, so only the ReplacingFile can have
    // removed it. The file of the running process next to it must survive this as well.
    EXPECT_FALSE(fs::exists(leftByExport));
    EXPECT_TRUE(fs::exists(scratch.File(".quilmark-" + alive + "-3.tmp")));
}

TEST(ReplacingFile, InterruptRemovesTheTemporaryFileAndEndsBySignal) {
    ScratchFolder scratch;
    // A file in a folder without write bits forces rewriting in place. That is the one case where
    // an interrupt cannot undo anything, so the program has to name the file as incomplete.
    const std::string closed = ClosedFolder(scratch, {{"IN-PLACE", "older", 0666}});
    const std::string inPlace = closed + "/IN-PLACE";
    const std::string writable = scratch.File("writable");
    fs::create_directory(writable);
    ::chmod(writable.c_str(), 0777);
    const std::string errors = scratch.File("stderr");
    struct Case {
        const char* what;
        bool unnamed;
        std::string path;
        std::string said;
    };
    const Case cases[] = {
        {"unnamed", true, writable + "/A.SHP", "program: interrupted; nothing was left half-written\n"},
        {"named", false, writable + "/A.SHP", "program: interrupted; nothing was left half-written\n"},
        {"in place", true, inPlace,
         "program: interrupted; " + inPlace + " was being rewritten in place and is incomplete\n"},
    };
    for (const Case& c : cases) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            // Comes after standard error was redirected, so the error file is already open and
            // needs no rights later. If root cannot be given up, the child exits normally and the
            // parent's signal check fails, so the problem does not go unnoticed.
            if (!GiveUpRoot()) ::_exit(1);
            UseUnnamedTemporaryFiles(c.unnamed);
            // Has to be in place before the file is opened and the signal raised; otherwise
            // SIGTERM would end the child at once and the temporary file would not be cleaned up
            // by the program.
            CleanUpOnInterrupt("program: ");
            try {
                // All three cases use the same mode, and the folder decides the path taken: the
                // writable one gets a temporary file, the closed one a rewrite in place.
                ReplacingFile file(c.path, ReplaceMode::InPlaceWhenFolderIsClosed);
                file.Write("partial"sv);
                ::raise(SIGTERM);
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must die of SIGTERM itself and not exit with a code, so that a calling shell
        // can see the interruption. The _exit(1) behind the raise would be reached only if the
        // signal did not end the process, and would fail this check.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << c.what;
        EXPECT_EQ(ReadAll(errors), Bytes(c.said)) << c.what;
        fs::remove(errors);
        EXPECT_TRUE(FolderNames(writable).empty()) << c.what;
        EXPECT_EQ(FolderNames(closed), std::vector<std::string>{"IN-PLACE"}) << c.what;
    }
}

TEST(ReplacingFile, BufferedWritesKeepTheirOrder) {
    ScratchFolder scratch;
    const std::vector<std::uint8_t> data = Pattern(10000, 3);
    ReplacingFile file(scratch.File("X"), ReplaceMode::ThroughTemporary, 4096);
    for (std::size_t at = 0; at < data.size();) {
        // The rule gives writes of 5000, 17, 17 and 4966 bytes: 0 is divisible by 3, 5000 and 5017
        // are not, 5034 is again. Writes larger than the 4096-byte buffer are thus mixed with
        // small ones, and the small ones must not be overtaken by a large one that goes straight
        // to the file.
        const std::size_t n = std::min<std::size_t>(data.size() - at, at % 3 == 0 ? 5000 : 17);
        file.Write(std::span<const std::uint8_t>(data.data() + at, n));
        at += n;
    }
    file.Commit(true);
    EXPECT_EQ(ReadAll(scratch.File("X")), data);
}

// A table at the start, written over once the rest is known, whether its bytes are still
// buffered or already in the file.
TEST(ReplacingFile, WriteAtWritesOverWhatWasWrittenOnly) {
    ScratchFolder scratch;
    std::vector<std::uint8_t> expected = Pattern(10000, 3);
    ReplacingFile file(scratch.File("X"), ReplaceMode::ThroughTemporary, 4096);
    // 6000 bytes are more than the buffer of 4096 holds, so the start is already in the file when
    // the table is written over it. The final 4000 bytes are followed by no flush, which leaves
    // positions 9990 to 9999 in the buffer for the second case.
    file.Write(std::span<const std::uint8_t>(expected.data(), 6000));
    const std::vector<std::uint8_t> table = Pattern(16, 9);
    file.WriteAt(0, table);  // in the file
    file.Write(std::span<const std::uint8_t>(expected.data() + 6000, 4000));
    file.WriteAt(9990, std::span<const std::uint8_t>(table.data(), 10));  // still buffered
    std::copy(table.begin(), table.end(), expected.begin());
    std::copy(table.begin(), table.begin() + 10, expected.begin() + 9990);
    // 9995 + 16 = 10011 lies beyond the 10000 bytes written. WriteAt must refuse the whole range,
    // not write the part that fits: the comparison after Commit would show changed bytes at the
    // end. The object stays usable after this error.
    EXPECT_EQ(ErrorMessageOf([&] { file.WriteAt(9995, table); }),
              scratch.File("X") + ": write error: bytes to be written over lie beyond what was written");
    EXPECT_FALSE(fs::exists(scratch.File("X")));
    file.Commit(false);
    EXPECT_EQ(ReadAll(scratch.File("X")), expected);
}

// ---------------------------------------------------------------------------------------------
// Extraction

TEST(ExtractAll, WritesEveryEntryUnderItsFileName) {
    const std::vector<std::uint8_t> big = Pattern(8192, 4);
    // RawArchive is used because some names could not come from a normal build. The s suffix keeps
    // the bytes behind the NUL in "AB\0CD"; a plain literal would end there. "ABCDEFGHIJ.SH" fills
    // all 13 bytes, so a reader must not look for a closing NUL.
    OpenedArchive archive(RawArchive({
        {"A.SHP", Pattern(100, 5)},
        {"AB\0CD"s, Pattern(3, 6)},  // a NUL inside the name becomes a blank
        {"EMPTY.TXT", {}},
        {"ONE.BIN", {42}},
        {"BIG.SHP", big},
        {"\xC9T\xC9.TXT", Bytes("latin")},
        {"ABCDEFGHIJ.SH", Bytes("13")},
        {"DUP.SHP", Bytes("first")},
        {"DUP.SHP", Bytes("second")},
        {"OLD.TXT", Bytes("short")},
    }));
    ScratchFolder target;
    // Much longer than the entry that replaces it, so a file that was only written over and not
    // replaced would keep a tail of x.
    target.Write("OLD.TXT", std::string(5000, 'x'));
    RecordingProgressWindow window;

    const ExtractionResult result =
        ExtractAll(archive.state.DatDirectory, archive.state.DatPath, Slash(target.Path()), window);
    // Counts entries written, not files left: ten entries give nine names, because DUP.SHP is
    // written twice.
    EXPECT_EQ(result.FilesWritten, 10);
    EXPECT_TRUE(result.Skipped.empty());
    EXPECT_EQ(FolderNames(target.Path()),
              (std::vector<std::string>{"A.SHP", "AB CD", "ABCDEFGHIJ.SH", "BIG.SHP", "DUP.SHP", "EMPTY.TXT",
                                        "OLD.TXT", "ONE.BIN", "\xC3\x89T\xC3\x89.TXT"}));
    EXPECT_EQ(ReadAll(target.File("A.SHP")), Pattern(100, 5));
    EXPECT_EQ(ReadAll(target.File("AB CD")), Pattern(3, 6));
    EXPECT_TRUE(ReadAll(target.File("EMPTY.TXT")).empty());
    EXPECT_EQ(ReadAll(target.File("ONE.BIN")), std::vector<std::uint8_t>{42});
    EXPECT_EQ(ReadAll(target.File("BIG.SHP")), big);
    // The byte C9 is É in Latin-1, and on disk the name is UTF-8, where the same letter is the two
    // bytes C3 89.
    EXPECT_EQ(ReadAll(target.File("\xC3\x89T\xC3\x89.TXT")), Bytes("latin"));
    EXPECT_EQ(ReadAll(target.File("DUP.SHP")), Bytes("second"));  // the later entry wins
    EXPECT_EQ(ReadAll(target.File("OLD.TXT")), Bytes("short"));   // replaced whole
}

TEST(ExtractAll, ProgressWindowTextsAndBars) {
    // 8192 bytes are not more than 8192, so they are copied as eight chunks of 1024 and give eight
    // bar values. The single byte of the second entry adds only 1 to the counter and moves
    // nothing, which is why only its range appears below.
    OpenedArchive archive(BuildArchiveBytes({{"A.SHP", Pattern(8192, 7)}, {"B.SHP", Pattern(1, 8)}}));
    ScratchFolder target;
    const std::string folder = Slash(target.Path());
    RecordingProgressWindow window;
    ExtractAll(archive.state.DatDirectory, archive.state.DatPath, folder, window);

    const std::vector<std::string> expected = {
        "value file 0",
        "value total 0",
        "show",
        "caption Quilmark - File Extraction",
        "bars shown",
        "range total 0..1",
        "message Extracting file: " + folder + "A.SHP\r\nFile number:      1\r\nTotal number of files:  2",
        "repaint",
        "range file 0..8192",
        "value file 1024", "value file 2048", "value file 3072", "value file 4096",
        "value file 5120", "value file 6144", "value file 7168", "value file 8192",
        "message Extracting file: " + folder + "B.SHP\r\nFile number:      2\r\nTotal number of files:  2",
        "repaint",
        "range file 0..1",
        "bars hidden",
        "caption Quilmark - ",
        "hide",
    };
    EXPECT_EQ(window.calls, expected);
}

TEST(ExtractAll, TotalBarMovesEvery49EntriesAndSmallStepsCarryOver) {
    std::vector<ArchiveMember> members;
    // Only the first two entries have content, so the file bar can move for these alone, and the
    // other 98 merely advance the total bar.
    for (int i = 0; i < 100; ++i) members.push_back({"E" + std::to_string(i), i < 2 ? Pattern(600, 9) : std::vector<std::uint8_t>{}});
    OpenedArchive archive(BuildArchiveBytes(members));
    ScratchFolder target;
    RecordingProgressWindow window;
    ExtractAll(archive.state.DatDirectory, archive.state.DatPath, Slash(target.Path()), window);
    EXPECT_EQ(window.Starting("range total"), std::vector<std::string>{"range total 0..99"});
    // The bar moves at the 49th entry, shown as 48 since the value counts from 0, and again 49
    // entries later at 97. The next move would be at 146, past the 100 entries.
    EXPECT_EQ(window.Starting("value total"), (std::vector<std::string>{"value total 0", "value total 48", "value total 97"}));
    // 600 bytes leave the counter at 600; the next entry's fourth 128-byte chunk passes 1024.
    EXPECT_EQ(window.Starting("value file"), (std::vector<std::string>{"value file 0", "value file 512"}));
}

TEST(ExtractAll, EntriesWithoutAPlainNameAreSkippedAndNamed) {
    ScratchFolder outside;  // the archive's folder: nothing may land here
    // The archive lies in the parent of the work folder, so an entry named "../EVIL.SHP" would
    // land beside it if the name were used as it is. The listing of the outer folder at the end
    // shows that nothing did.
    const std::string datPath = outside.Write("PANZER2.DAT", RawArchive({
        {"GOOD.SHP", Bytes("good")},
        {"..", Bytes("dotdot")},
        {".", Bytes("dot")},
        {"../EVIL.SHP", Bytes("evil")},
        {"A\\B.SHP", Bytes("backslash")},
        {"\0\0\0\0"s, Bytes("nameless")},
        {"  \0 "s, Bytes("blanks")},
        {"LAST.SHP", Bytes("last")},
    }));
    ArchiveState state;
    OpenArchive(state, datPath);
    const std::string folder = Slash(outside.File("work"));
    fs::create_directory(folder);
    RecordingProgressWindow window;

    // The folder is given without a separator and the message shows it with one, so RunExtraction
    // adds it. The last argument replaces the roots of the machine with "/" alone, which keeps the
    // verdict independent of what is mounted.
    const ToolReport report = RunExtraction(state, outside.File("work"), "/opt/quilmark", window, {"/"});
    EXPECT_EQ(report.Outcome, ToolOutcome::Finished);
    EXPECT_EQ(report.SkippedEntries, 6);
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"GOOD.SHP", "LAST.SHP"}));
    EXPECT_EQ(ReadAll(folder + "LAST.SHP"), Bytes("last"));  // skipping keeps the stream in step
    EXPECT_EQ(FolderNames(outside.Path()), (std::vector<std::string>{"PANZER2.DAT", "work"}));
    EXPECT_EQ(report.Message, "All files from " + datPath + " has been extracted into: " + folder +
                                  "\r\n\r\n6 entries were not written:"
                                  "\r\nFile number:  2 \"..\": the name is \"..\""
                                  "\r\nFile number:  3 \".\": the name is \".\""
                                  "\r\nFile number:  4 \"../EVIL.SHP\": the name holds \"/\""
                                  "\r\nFile number:  5 \"A\\B.SHP\": the name holds \"\\\""
                                  "\r\nFile number:  6 \"\": the name is empty"
                                  "\r\nFile number:  7 \"\": the name is empty");
}

TEST(ExtractAll, NoEntryReplacesTheArchiveBeingReadOrAFolder) {
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> entries = {
        {"A.SHP", Bytes("a")},      {"PANZER2.DAT", Bytes("entry")}, {"COPY.DAT", Bytes("entry")},
        {"LINK.DAT", Bytes("link")}, {"SUB", Bytes("sub")},          {"FIFO", Bytes("fifo")},
        {"TO-NULL", Bytes("null")},  {"LAST.SHP", Bytes("last")},
    };
    // In the second round the archive is opened through a link in another folder, so its path
    // shares nothing with the names in the work folder. Only comparing the files themselves, not
    // their paths, can then tell that PANZER2.DAT is the archive being read.
    for (const bool openedThroughALink : {false, true}) {
        ScratchFolder home;
        const std::vector<std::uint8_t> archiveBytes = RawArchive(entries);
        const std::string archivePath = home.Write("PANZER2.DAT", archiveBytes);
        // A second name for the same file. Replacing it would not harm the archive's own name, but
        // it is refused all the same, since the check looks at which file it is.
        fs::create_hard_link(archivePath, home.File("COPY.DAT"));
        fs::create_symlink(archivePath, home.File("LINK.DAT"));
        fs::create_directory(home.File("SUB"));
        home.Write("SUB/INSIDE", "inside");
        ::mkfifo(home.File("FIFO").c_str(), 0644);
        fs::create_symlink("/dev/null", home.File("TO-NULL"));
        ScratchFolder elsewhere;
        const std::string opened = openedThroughALink ? elsewhere.File("ALIAS.DAT") : archivePath;
        if (openedThroughALink) fs::create_symlink(archivePath, opened);
        ArchiveState state;
        OpenArchive(state, opened);
        RecordingProgressWindow window;

        const ToolReport report = RunExtraction(state, home.Path(), "/opt/quilmark", window, {"/"});
        EXPECT_EQ(report.Outcome, ToolOutcome::Finished);
        EXPECT_EQ(report.SkippedEntries, 5);
        EXPECT_EQ(report.Message,
                  "All files from " + opened + " has been extracted into: " + Slash(home.Path()) +
                      "\r\n\r\n5 entries were not written:"
                      "\r\nFile number:  2 \"PANZER2.DAT\": that file is the archive being read"
                      "\r\nFile number:  3 \"COPY.DAT\": that file is the archive being read"
                      "\r\nFile number:  5 \"SUB\": there is a folder of that name"
                      "\r\nFile number:  6 \"FIFO\": there is a FIFO, device or socket of that name"
                      "\r\nFile number:  7 \"TO-NULL\": there is a link to a device or stream of that name");
        EXPECT_EQ(ReadAll(archivePath), archiveBytes) << openedThroughALink;
        EXPECT_EQ(ReadAll(home.File("SUB/INSIDE")), Bytes("inside"));
        EXPECT_TRUE(fs::is_fifo(home.File("FIFO")));
        EXPECT_TRUE(fs::is_symlink(home.File("TO-NULL")));
        // A link is replaced, not followed: the archive it led to stays.
        EXPECT_FALSE(fs::is_symlink(home.File("LINK.DAT")));
        EXPECT_EQ(ReadAll(home.File("LINK.DAT")), Bytes("link"));
        EXPECT_EQ(ReadAll(home.File("LAST.SHP")), Bytes("last"));  // the run went on past them
    }
}

TEST(ExtractAll, EveryFileAppearsOnlyWholeAndStaleTemporaryFilesGo) {
    ForBothKindsOfTemporaryFile([](const std::string& kind) {
        OpenedArchive archive(BuildArchiveBytes({{"NEW.SHP", Pattern(20000, 20)}, {"OLD.SHP", Pattern(30000, 21)}}));
        ScratchFolder target;
        target.Write("OLD.SHP", "older");
        const pid_t gone = ::fork();
        if (gone == 0) ::_exit(0);
        ::waitpid(gone, nullptr, 0);
        // The number of the ended child makes this file stale, while the one below carries the
        // number of this test process and so belongs to a run still at work. Extraction has to
        // remove the first and leave the second.
        const std::string stale = ".quilmark-" + std::to_string(gone) + "-1.tmp";
        const std::string live = ".quilmark-" + std::to_string(::getpid()) + "-999999.tmp";
        target.Write(stale, "killed run");
        target.Write(live, "a run in the same folder");
        RecordingProgressWindow window;
        std::vector<std::string> seen;
        // The window calls this when the message for an entry is shown, before that entry is
        // complete. There is one message per entry, so seen gets two lines for each: at the second
        // message NEW.SHP is finished and OLD.SHP still has its older content.
        window.onMessage = [&](const std::string&) {
            // The file being written has no name yet: the new one is not there, the old one is whole.
            seen.push_back(fs::exists(target.File("NEW.SHP")) ? "NEW.SHP there" : "NEW.SHP not there");
            seen.push_back(ReadAll(target.File("OLD.SHP")) == Bytes("older") ? "OLD.SHP older" : "OLD.SHP other");
        };
        ExtractAll(archive.state.DatDirectory, archive.state.DatPath, Slash(target.Path()), window);
        EXPECT_EQ(seen, (std::vector<std::string>{"NEW.SHP not there", "OLD.SHP older", "NEW.SHP there",
                                                  "OLD.SHP older"}))
            << kind;
        EXPECT_EQ(ReadAll(target.File("OLD.SHP")), Pattern(30000, 21)) << kind;
        EXPECT_EQ(FolderNames(target.Path()), (std::vector<std::string>{live, "NEW.SHP", "OLD.SHP"})) << kind;
    });
}

TEST(ExtractAll, AFolderThatTakesNoNewFileGetsItsFilesRewrittenInPlace) {
    OpenedArchive archive(BuildArchiveBytes(
        {{"WRITABLE.SHP", Bytes("new")}, {"LOCKED.SHP", Bytes("new")}, {"NEW.SHP", Bytes("new")}}));
    // The child without root's rights has to enter this folder to read the archive. Without this
    // the run would fail on the archive instead of reaching the closed target.
    OpenToEveryone(archive.home.Path());
    ScratchFolder scratch;
    const std::string target =
        ClosedFolder(scratch, {{"WRITABLE.SHP", "older and longer", 0666}, {"LOCKED.SHP", "locked", 0444}});
    // The report travels back from the child as one text, with the number of skipped entries in
    // front. Only two of the three entries count as skipped; the one rewritten in place is a
    // success that gets its own paragraph.
    const std::string message = InUnprivilegedChild([&] {
        RecordingProgressWindow window;
        const ToolReport report = RunExtraction(archive.state, target, "/opt/quilmark", window, {"/"});
        return std::to_string(report.SkippedEntries) + " " + report.Message;
    });
    EXPECT_EQ(message, "2 All files from " + archive.state.DatPath + " has been extracted into: " + Slash(target) +
                           "\r\n\r\n2 entries were not written:"
                           "\r\nFile number:  2 \"LOCKED.SHP\": the folder takes no new file, and the file there cannot be "
                           "rewritten in place"
                           "\r\nFile number:  3 \"NEW.SHP\": the folder takes no new file"
                           "\r\n\r\n1 file was rewritten in place, because the folder takes no new file beside it:"
                           "\r\nFile number:  1 \"WRITABLE.SHP\"");
    EXPECT_EQ(ReadAll(target + "/WRITABLE.SHP"), Bytes("new"));
    EXPECT_EQ(ReadAll(target + "/LOCKED.SHP"), Bytes("locked"));
    EXPECT_EQ(FolderNames(target), (std::vector<std::string>{"LOCKED.SHP", "WRITABLE.SHP"}));
}

TEST(ExtractAll, NamesReachTheTextsEscaped) {
    // The literal "\x9B" "31m" is split because a hex escape takes all hex digits that follow, so
    // "\x9B31" would be read as one number. The escape bytes are there to show that a name cannot
    // send commands to a terminal through the texts.
    OpenedArchive archive(RawArchive({{"\x1B]0;X\x07.SHP", Bytes("title")}, {"\x9B" "31m", Bytes("c1")},
                                      {"A\x1B/B", Bytes("skipped")}}));
    ScratchFolder target;
    RecordingProgressWindow window;
    const ToolReport report = RunExtraction(archive.state, target.Path(), "/opt/quilmark", window, {"/"});
    const std::string folder = Slash(target.Path());
    // There are only two messages although each gives 3 as the total: the third entry is skipped
    // before it is announced, yet it is still counted.
    EXPECT_EQ(window.Starting("message"),
              (std::vector<std::string>{
                  "message Extracting file: " + folder + "\\x1B]0;X\\x07.SHP\r\nFile number:      1\r\nTotal number of files:  3",
                  "message Extracting file: " + folder + "\\x9B31m\r\nFile number:      2\r\nTotal number of files:  3"}));
    EXPECT_TRUE(report.Message.ends_with("\r\nFile number:  3 \"A\\x1B/B\": the name holds \"/\"")) << report.Message;
    // The files themselves keep their names.
    EXPECT_EQ(FolderNames(target.Path()), (std::vector<std::string>{"\x1B]0;X\x07.SHP", "\xC2\x9B" "31m"}));
}

TEST(ExtractAll, RunMessagesAndRefusal) {
    OpenedArchive archive(BuildArchiveBytes({{"A.SHP", Bytes("a")}}));
    ScratchFolder target;
    RecordingProgressWindow window;
    const ToolReport done = RunExtraction(archive.state, target.Path(), "/opt/quilmark", window, {"/"});
    EXPECT_EQ(done.Outcome, ToolOutcome::Finished);
    EXPECT_EQ(done.Message, "All files from " + archive.state.DatPath + " has been extracted into: " + target.Path() + "/");

    // A fresh window shows that a refusal comes before any window call; the first one already
    // holds the calls of the finished run.
    RecordingProgressWindow untouched;
    const ToolReport refused = RunExtraction(archive.state, target.Path(), "/opt/quilmark", untouched, {"/", target.Path()});
    EXPECT_EQ(refused.Outcome, ToolOutcome::Refused);
    EXPECT_EQ(refused.Message, ExtractionFolderRefusedMessage(target.Path() + "/"));
    EXPECT_TRUE(untouched.calls.empty());
}

TEST(ExtractAll, FailuresNameTheFileAndCloseTheWindow) {
    struct Case {
        const char* what;
        std::function<void(OpenedArchive&, const std::string& folder)> spoil;
        std::string namedFile;  // relative to the archive's or the target's folder, see below
        bool inTarget;
    };
    // Two entries make three records, so the directory is 4 + 3 x 17 = 55 bytes. Cutting the
    // archive to 60 leaves the directory whole and only 5 of the 50 bytes of the first entry. The
    // rebuilt archive has the same sizes and offsets as the opened one and differs in one name, so
    // its length does not give it away.
    const Case cases[] = {
        {"archive gone", [](OpenedArchive& a, const std::string&) { fs::remove(a.state.DatPath); }, "PANZER2.DAT", false},
        {"archive cut short",
         [](OpenedArchive& a, const std::string&) { fs::resize_file(a.state.DatPath, 60); }, "PANZER2.DAT", false},
        {"archive rebuilt since opening",
         [](OpenedArchive& a, const std::string&) {
             a.home.Write("PANZER2.DAT", BuildArchiveBytes({{"OTHER.SHP", Pattern(50, 1)}, {"B.SHP", Pattern(60, 1)}}));
         },
         "PANZER2.DAT", false},
        {"folder missing", [](OpenedArchive&, const std::string& folder) { fs::remove(folder); }, "", true},
    };
    for (const Case& c : cases) {
        OpenedArchive archive(BuildArchiveBytes({{"A.SHP", Pattern(50, 1)}, {"B.SHP", Pattern(60, 1)}}));
        ScratchFolder target;
        const std::string folder = Slash(target.File("work"));
        fs::create_directory(folder);
        c.spoil(archive, folder);
        RecordingProgressWindow window;
        const ToolReport report = RunExtraction(archive.state, folder, "/opt/quilmark", window, {"/"});
        EXPECT_EQ(report.Outcome, ToolOutcome::Failed) << c.what;
        // An empty namedFile gives the folder itself, for the case where the folder is what is
        // missing. rfind with position 0 in the next check tests only the start of the text, so
        // the message has to begin with this path.
        const std::string named = c.inTarget ? folder + c.namedFile : archive.home.File(c.namedFile);
        EXPECT_EQ(report.Message.rfind(named + ": ", 0), 0u) << c.what << ": " << report.Message;
        ASSERT_GE(window.calls.size(), 3u);
        // The last three calls must be the closing ones on failure too, or the window would stay
        // open over an ended run. The size check above keeps end() - 3 inside the vector.
        EXPECT_EQ(std::vector<std::string>(window.calls.end() - 3, window.calls.end()),
                  (std::vector<std::string>{"bars hidden", "caption Quilmark - ", "hide"}))
            << c.what;
        if (fs::exists(folder)) {
            EXPECT_TRUE(FolderNames(folder).empty()) << c.what;
        }
    }
}

TEST(ExtractAll, AFullDiskEndsTheRunWithNothingHalfWritten) {
    ForBothKindsOfTemporaryFile([](const std::string& kind) {
        OpenedArchive archive(
            BuildArchiveBytes({{"A.SHP", Pattern(500, 1)}, {"B.SHP", Pattern(5000, 2)}, {"C.SHP", Pattern(10, 3)}}));
        ScratchFolder target;
        target.Write("B.SHP", "older");
        // Files of the child may not grow past 1000 bytes, as if the disk filled up at B.SHP.
        const std::string message = InChildProcess([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // The limit holds for each file on its own: A.SHP with 500 bytes fits, and B.SHP with
            // 5000 does not. C.SHP would fit again, and its absence from the listing shows that
            // the run ended at the first failure.
            const rlimit limit{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            RecordingProgressWindow window;
            return RunExtraction(archive.state, target.Path(), "/opt/quilmark", window, {"/"}).Message;
        });
        EXPECT_EQ(message, target.File("B.SHP") + ": write error: file too large") << kind;
        EXPECT_EQ(FolderNames(target.Path()), (std::vector<std::string>{"A.SHP", "B.SHP"})) << kind;
        EXPECT_EQ(ReadAll(target.File("A.SHP")), Pattern(500, 1)) << kind;
        EXPECT_EQ(ReadAll(target.File("B.SHP")), Bytes("older")) << kind;
    });
}

// ---------------------------------------------------------------------------------------------
// The file list for building

TEST(ListFolderFiles, FilesOnlyNoHiddenOnesByNameWithoutCase) {
    ScratchFolder scratch;
    scratch.Write("b.shp", "bb");
    scratch.Write("A.SHP", "a");
    scratch.Write("c", "");
    // The underscore shows how case is ignored: it lies behind the capital letters and before the
    // small ones. The order expected below puts "link" before "_x", so names are compared as
    // capitals.
    scratch.Write("_x", "");
    scratch.Write(".hidden", "h");
    scratch.Write("\xC3\xA9t\xC3\xA9", "e");  // é sorts as É, behind the ASCII letters
    fs::create_directory(scratch.File("FOLDER"));
    fs::create_symlink(scratch.File("A.SHP"), scratch.File("link"));
    fs::create_symlink(scratch.File("gone"), scratch.File("dangling"));
    std::vector<std::string> names;
    std::vector<std::int64_t> sizes;
    const FolderListing listing = ListFolderFiles(scratch.Path());
    for (const FolderFile& file : listing.Files) {
        names.push_back(file.Name);
        sizes.push_back(file.Size);
    }
    // The good link is listed under its own name with the size of the file it leads to, 1 byte.
    // The hidden file and the folder appear neither here nor among the files left out; only the
    // link that leads nowhere is reported.
    EXPECT_EQ(names, (std::vector<std::string>{"A.SHP", "b.shp", "c", "link", "_x", "\xC3\xA9t\xC3\xA9"}));
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{1, 2, 0, 1, 0, 1}));
    ASSERT_EQ(listing.LeftOut.size(), 1u);
    EXPECT_EQ(listing.LeftOut[0].Name, "dangling");
    EXPECT_THROW(ListFolderFiles(scratch.File("missing")), QuilmarkError);
}

// ---------------------------------------------------------------------------------------------
// Building

BuildResult Build(const ScratchFolder& folder, RecordingProgressWindow& window, const char* name = kPanzerDatName) {
    // Goes straight to BuildDat, without the folder check and the report of RunBuild. These tests
    // look at the archive and the window calls, and the folder they use is an ordinary one.
    return BuildDat(Slash(folder.Path()), name, window);
}

TEST(BuildDat, EmptyFolderGivesThe21ByteArchive) {
    ScratchFolder folder;
    RecordingProgressWindow window;
    const BuildResult result = Build(folder, window);
    std::vector<std::uint8_t> expected;
    // A count of 1 for the closing record alone, its offset 4 + 17 = 21, which is the file length,
    // and 13 NULs for the empty name.
    AppendInt32(expected, 1);
    AppendInt32(expected, 21);
    expected.insert(expected.end(), 13, 0);
    EXPECT_EQ(ReadAll(folder.File("PANZER2.DAT")), expected);
    EXPECT_EQ(result.Length, 21);
}

TEST(BuildDat, OneFileGivesThe138ByteArchive) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> data = Pattern(100, 10);
    folder.Write("a.shp", data);
    RecordingProgressWindow window;
    Build(folder, window);
    std::vector<std::uint8_t> expected;
    // Two records, so the data starts at 4 + 2 x 17 = 38, and 100 bytes later the file ends at
    // 138. The bytes are put together by hand here, so a mistake shared by the writer and
    // BuildArchiveBytes would still be found.
    AppendInt32(expected, 2);
    AppendInt32(expected, 38);
    for (char c : "A.SHP\0\0\0\0\0\0\0\0"sv) expected.push_back(static_cast<std::uint8_t>(c));
    AppendInt32(expected, 138);
    expected.insert(expected.end(), 13, 0);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(ReadAll(folder.File("PANZER2.DAT")), expected);
}

TEST(BuildDat, NamesAsTheWriterStoresThem) {
    ScratchFolder folder;
    folder.Write("my file.pal", "pal");
    folder.Write("abcdefghijklmnop.shp", "long one");
    folder.Write("abcdefghijklmXYZ", "long two");
    folder.Write("empty.txt", "");
    folder.Write("modgen.dat", "the other kind");
    RecordingProgressWindow window;
    Build(folder, window);
    const DatDirectory directory = ReadDatDirectory(folder.File("PANZER2.DAT"));
    ASSERT_EQ(directory.RecordCount, 6);
    // The names come in sorted order, in capitals and cut to 13 bytes, so both long ones end up
    // the same and are still two entries. The blank of "my file.pal" is stored as NUL, the reverse
    // of what extraction does.
    const std::string_view names[] = {"ABCDEFGHIJKLM"sv, "ABCDEFGHIJKLM"sv, "EMPTY.TXT\0\0\0\0"sv,
                                      "MODGEN.DAT\0\0\0"sv, "MY\0FILE.PAL\0\0"sv};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::string_view(directory.Entries[i].Name.data(), kNameFieldSize), names[i]) << i;
    }
    // Cutting applies to the name only; "long one" keeps all its 8 bytes. The sorting uses the
    // full names, so the one going on with N comes before the one with X.
    EXPECT_EQ(EntrySize(directory, 0), 8);  // cut name, whole content
    EXPECT_EQ(EntrySize(directory, 2), 0);
    // An empty entry takes no room, so the next one starts at the same offset. A reader must not
    // treat equal offsets as an error.
    EXPECT_EQ(directory.Entries[2].Offset, directory.Entries[3].Offset);
}

TEST(BuildDat, OlderArchiveOfTheChosenNameIsReplacedNotPacked) {
    ScratchFolder folder;
    // Both spellings are left out of the new archive, since the archive's own name is compared
    // without case. Only the exact spelling is replaced, and the other file stays untouched on
    // disk.
    folder.Write("PANZER2.DAT", "older archive");
    folder.Write("panzer2.dat", "older archive in small letters");
    folder.Write("MODGEN.DAT", "modgen");
    folder.Write(".hidden", "hidden");
    fs::create_directory(folder.File("SUB"));
    folder.Write("SUB/INNER.SHP", "inner");
    RecordingProgressWindow window;
    Build(folder, window);
    const std::vector<std::uint8_t> bytes = ReadAll(folder.File("PANZER2.DAT"));
    EXPECT_EQ(bytes, BuildArchiveBytes({{"MODGEN.DAT", Bytes("modgen")}}));
    EXPECT_EQ(ReadAll(folder.File("panzer2.dat")), Bytes("older archive in small letters"));  // not lost either
    EXPECT_EQ(FolderNames(folder.Path()),
              (std::vector<std::string>{".hidden", "MODGEN.DAT", "PANZER2.DAT", "SUB", "panzer2.dat"}));

    RecordingProgressWindow second;
    // With the other name chosen, MODGEN.DAT becomes the file left out, and the two PANZER2.DAT
    // spellings are ordinary files to pack. bytes was read before this build and is the content
    // expected in the first of them.
    Build(folder, second, kModgenDatName);  // now the older MODGEN.DAT is the one left out
    EXPECT_EQ(ReadAll(folder.File("MODGEN.DAT")), BuildArchiveBytes({{"PANZER2.DAT", bytes}, {"panzer2.dat", Bytes("older archive in small letters")}}));
}

TEST(BuildDat, AnOlderArchiveInAnotherLetterCaseKeepsItsSpelling) {
    ScratchFolder folder;
    folder.Write("panzer2.dat", "older archive in small letters");
    folder.Write("A.SHP", "a");
    RecordingProgressWindow window;
    // Only the spelling in small letters exists here, so the new archive is written to that file
    // instead of adding a second one beside it. The first sentence still uses the chosen name,
    // which is why the message explains the difference.
    const ToolReport report = RunBuild(folder.Path(), kPanzerDatName, "/opt/quilmark", window, {"/"});
    EXPECT_EQ(report.Outcome, ToolOutcome::Finished);
    EXPECT_EQ(report.Message, "Your new PANZER2.DAT has been created and saved in:" + folder.File("panzer2.dat") +
                                  "\r\n\r\nIt replaced the older panzer2.dat of that folder and keeps its spelling "
                                  "of the name.");
    EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"A.SHP", "panzer2.dat"}));
    EXPECT_EQ(ReadAll(folder.File("panzer2.dat")), BuildArchiveBytes({{"A.SHP", Bytes("a")}}));
}

TEST(BuildDat, NamesThatAreNoUtf8AreStoredByteForByte) {
    ScratchFolder folder;
    // E9 followed by "t" is not valid UTF-8, so the bytes are taken as Latin-1 as they are. The
    // other name is valid UTF-8 and its C3 A9 becomes the one byte E9. Capitals then turn both
    // into C9.
    folder.Write("\xE9t\xE9.shp", "raw Latin-1");
    folder.Write("caf\xC3\xA9", "UTF-8");
    RecordingProgressWindow window;
    Build(folder, window);
    EXPECT_EQ(ReadAll(folder.File("PANZER2.DAT")),
              BuildArchiveBytes({{"CAF\xC9", Bytes("UTF-8")}, {"\xC9T\xC9.SHP", Bytes("raw Latin-1")}}));
    // Shown escaped, as it is on disk.
    EXPECT_EQ(window.Starting("message Current File : " + folder.File("\\xE9t\\xE9.shp")).size(), 1u);
}

TEST(BuildDat, ProgressWindowTextsAndBars) {
    ScratchFolder folder;
    // 1025 is one more than 1024, so one chunk of 1024 moves the bar and a single byte is left.
    // With exactly 1024 bytes the bar would not move for this file.
    folder.Write("a", Pattern(1025, 11));
    folder.Write("b", "");
    const std::string work = Slash(folder.Path());
    RecordingProgressWindow window;
    Build(folder, window);
    // Unlike extraction, the file numbers in the messages begin at 0, and the range of the total
    // bar ends at one more than the number of files, here 3 for two files. The closing caption has
    // no dash either.
    const std::vector<std::string> expected = {
        "value file 0",
        "value total 0",
        "show",
        "caption Quilmark - Make new PANZER2.DAT",
        "bars shown",
        "repaint",
        "message Calculation internal offsets for the files in PANZER2.DAT",
        "repaint",
        "repaint",
        "range total 0..3",
        "range file 0..1025",
        "message Current File : " + work + "a\r\nCurrent File Number:  0\r\nTotal Number of Files:  2",
        "repaint",
        "value file 1024",
        "range file 0..0",
        "message Current File : " + work + "b\r\nCurrent File Number:  1\r\nTotal Number of Files:  2",
        "repaint",
        "bars hidden",
        "caption Quilmark ",
        "hide",
    };
    EXPECT_EQ(window.calls, expected);
}

TEST(BuildDat, TotalBarMovesEvery97FilesAndSmallStepsRestartPerFile) {
    ScratchFolder folder;
    for (int i = 0; i < 200; ++i) {
        // Starting at 1000 keeps all numbers at four digits, so name order equals creation order
        // and the two files with content are packed first.
        std::string name = "F" + std::to_string(1000 + i);
        folder.Write(name, i < 2 ? Pattern(600, 12) : std::vector<std::uint8_t>{});
    }
    RecordingProgressWindow window;
    Build(folder, window);
    EXPECT_EQ(window.Starting("range total"), std::vector<std::string>{"range total 0..201"});
    // The first move is at the 97th file, shown as 96, and the next 97 files later at 193. A third
    // would be at 290, past the 200 files.
    EXPECT_EQ(window.Starting("value total"), (std::vector<std::string>{"value total 0", "value total 96", "value total 193"}));
    // 600 bytes per file never pass 1024: the bar stays where the run started it.
    EXPECT_EQ(window.Starting("value file"), std::vector<std::string>{"value file 0"});
}

TEST(BuildDat, BuildThenExtractGivesTheFolderBack) {
    ScratchFolder source;
    std::mt19937 random(13);
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        // The first file is empty, and the others have up to 69999 bytes, so all chunk sizes and
        // many remainders occur. The fixed seed of 13 makes a failure repeatable.
        const std::size_t size = i == 0 ? 0 : random() % 70000;
        names.push_back("FILE" + std::to_string(i) + ".SHP");
        source.Write(names.back(), Pattern(size, 100 + i));
    }
    RecordingProgressWindow window;
    Build(source, window);

    ArchiveState state;
    OpenArchive(state, source.File("PANZER2.DAT"));
    ScratchFolder target;
    ExtractAll(state.DatDirectory, state.DatPath, Slash(target.Path()), window);
    // FolderNames gives the names in text order, where FILE10 comes before FILE2, so the list made
    // by counting has to be sorted the same way. PANZER2.DAT is not among them, since the archive
    // does not pack itself.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(FolderNames(target.Path()), names);
    for (const std::string& name : names) EXPECT_EQ(ReadAll(target.File(name)), ReadAll(source.File(name))) << name;
}

// What the README promises: the demo archive comes back byte for byte.
TEST(BuildDat, ExtractingTheDemoAndBuildingItsFolderGivesTheDemoBack) {
    ScratchFolder demo;
    const std::string archive = WriteDemoArchive(demo.Path());
    ArchiveState state;
    OpenArchive(state, archive);
    ScratchFolder folder;
    RecordingProgressWindow window;
    ExtractAll(state.DatDirectory, state.DatPath, Slash(folder.Path()), window);
    // Building sorts the names and stores them in capitals, so the result can match only if the
    // demo archive already has its members in that order and spelling. Whoever adds a demo member
    // has to keep to this.
    Build(folder, window);
    EXPECT_EQ(ReadAll(folder.File("PANZER2.DAT")), ReadAll(archive));
}

// A socket bound at path, which stays on disk when the descriptor is closed.
void MakeSocketAt(const std::string& path) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(descriptor, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to be shorter than the field, so that at least one zero byte from the
    // initialiser stays behind it as the end mark. ASSERT can be used in this helper because it
    // returns void; it leaves the helper only, not the calling test.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    EXPECT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(descriptor);
}

TEST(BuildDat, WhatIsNoFileIsNamedAsNotPackedAndTheRestIsPacked) {
    ScratchFolder folder;
    folder.Write("A.SHP", "a");
    fs::create_symlink(folder.File("A.SHP"), folder.File("link.shp"));  // packed, as its file
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    // A hidden name is passed over before its type matters, so this FIFO must not appear in the
    // report. The folder and the link to a folder are passed over silently as well, which leaves
    // six names.
    ASSERT_EQ(::mkfifo(folder.File(".hidden-fifo").c_str(), 0600), 0);
    MakeSocketAt(folder.File("sock"));
    fs::create_symlink(folder.File("fifo"), folder.File("to-fifo"));
    fs::create_symlink("/dev/null", folder.File("null"));
    fs::create_symlink(folder.File("gone"), folder.File("dangling"));
    // The link leads to itself, so following it ends with an error that differs from the one for a
    // missing target. The report has a text of its own for it.
    fs::create_symlink(folder.File("loop"), folder.File("loop"));
    fs::create_directory(folder.File("SUB"));
    fs::create_directory_symlink(folder.File("SUB"), folder.File("sub-link"));
    RecordingProgressWindow window;
    const ToolReport report = RunBuild(folder.Path(), kPanzerDatName, "/opt/quilmark", window, {"/"});
    EXPECT_EQ(report.Outcome, ToolOutcome::Finished);
    EXPECT_EQ(report.SkippedEntries, 6);
    EXPECT_EQ(report.Message, "Your new PANZER2.DAT has been created and saved in:" + folder.File("PANZER2.DAT") +
                                  "\r\n\r\n6 files were not packed:"
                                  "\r\n\"dangling\": it is a link that leads nowhere"
                                  "\r\n\"fifo\": it is a FIFO"
                                  "\r\n\"loop\": it is a link that leads round in a circle"
                                  "\r\n\"null\": it is a link to a device"
                                  "\r\n\"sock\": it is a socket"
                                  "\r\n\"to-fifo\": it is a link to a FIFO");
    EXPECT_EQ(ReadAll(folder.File("PANZER2.DAT")), BuildArchiveBytes({{"A.SHP", Bytes("a")}, {"link.shp", Bytes("a")}}));

    // Names are shown escaped, and a long list is cut.
    std::vector<LeftOutFile> many(kLinesNamed + 2, {"p\x1B[31m", "it is a FIFO"});
    const std::string message = BuildFinishedMessage("/w/", kPanzerDatName, {}, many);
    EXPECT_TRUE(message.ends_with("\r\n\"p\\x1B[31m\": it is a FIFO\r\n... and 2 more")) << message;
    EXPECT_NE(message.find("\r\n\r\n22 files were not packed:\r\n"), std::string::npos) << message;
}

TEST(BuildDat, RunMessagesAndRefusal) {
    ScratchFolder folder;
    RecordingProgressWindow window;
    const ToolReport done = RunBuild(folder.Path(), kModgenDatName, "/opt/quilmark", window, {"/"});
    EXPECT_EQ(done.Outcome, ToolOutcome::Finished);
    EXPECT_EQ(done.Message,
              "Your new MODGEN.DAT has been created and saved in:" + folder.Path() + "/" + "MODGEN.DAT");

    ScratchFolder app;
    RecordingProgressWindow untouched;
    // The same folder is given as work folder and as program folder. The refusal must come before
    // anything is done, so the window has no calls and the folder stays empty.
    const ToolReport refused = RunBuild(app.Path(), kPanzerDatName, app.Path(), untouched, {"/"});
    EXPECT_EQ(refused.Outcome, ToolOutcome::Refused);
    EXPECT_EQ(refused.Message, BuildFolderRefusedMessage(app.Path() + "/"));
    EXPECT_TRUE(untouched.calls.empty());
    EXPECT_TRUE(FolderNames(app.Path()).empty());
}

// Every failure leaves the older archive as it was and no temporary file behind.
std::string ExpectFailedBuildKeepsTheOlderArchive(const ScratchFolder& folder, const std::string& namedFile,
                                                  RecordingProgressWindow& window) {
    // The folder has to hold PANZER2.DAT with the text "older archive" before this is called.
    // namedFile is the name as the message shows it, so bytes outside UTF-8 must be given escaped.
    const ToolReport report = RunBuild(folder.Path(), kPanzerDatName, "/opt/quilmark", window, {"/"});
    EXPECT_EQ(report.Outcome, ToolOutcome::Failed);
    EXPECT_EQ(report.Message.rfind(folder.File(namedFile) + ": ", 0), 0u) << report.Message;
    EXPECT_EQ(ReadAll(folder.File("PANZER2.DAT")), Bytes("older archive"));
    for (const std::string& name : FolderNames(folder.Path())) EXPECT_NE(name.rfind(".quilmark-", 0), 0u) << name;
    EXPECT_GE(window.calls.size(), 3u);
    // The helper returns a string, so ASSERT cannot be used here; it needs a function that returns
    // void. The condition repeats the check above to keep end() - 3 within the vector when too few
    // calls were recorded.
    if (window.calls.size() >= 3) {
        EXPECT_EQ(std::vector<std::string>(window.calls.end() - 3, window.calls.end()),
                  (std::vector<std::string>{"bars hidden", "caption Quilmark ", "hide"}));
    }
    return report.Message;
}

TEST(BuildDat, LimitsAreCheckedBeforeAnythingIsWritten) {
    {
        ScratchFolder folder;
        folder.Write("PANZER2.DAT", "older archive");
        folder.Write("A.SHP", "a");
        folder.Write("\xE2\x82\xAC.SHP", "euro");  // beyond Latin-1
        RecordingProgressWindow window;
        ExpectFailedBuildKeepsTheOlderArchive(folder, "\xE2\x82\xAC.SHP", window);
        // The range of the total bar is set only once the calculation is complete, so its absence
        // shows that the name was refused before any file was copied.
        EXPECT_TRUE(window.Starting("range total").empty());
    }
    {
        ScratchFolder folder;
        folder.Write("PANZER2.DAT", "older archive");
        folder.Write("A.SHP", "a");
        folder.Write("HUGE\xE9.BIN", "");
        // 2^31 bytes are one more than a signed 32-bit offset can hold, so this file is too large
        // on its own, wherever it lies in the archive.
        fs::resize_file(folder.File("HUGE\xE9.BIN"), std::uintmax_t{1} << 31);  // sparse: no disk used
        RecordingProgressWindow window;
        EXPECT_EQ(ExpectFailedBuildKeepsTheOlderArchive(folder, "HUGE\\xE9.BIN", window),
                  folder.File("HUGE\\xE9.BIN") + ": a file of 2147483648 bytes is too large for an archive (less "
                                                 "than 2 GiB)");
    }
    {
        ScratchFolder folder;
        folder.Write("PANZER2.DAT", "older archive");
        for (const char* name : {"A.BIN", "B.BIN"}) {
            folder.Write(name, "");
            // Each file of 2^30 bytes would fit by itself. Three records take 55 bytes, so A.BIN
            // ends at 1073741879 and B.BIN at 2147483703, past the 2147483647 that an offset can
            // hold. The error has to name the file at which the sum goes over.
            fs::resize_file(folder.File(name), std::uintmax_t{1} << 30);
        }
        RecordingProgressWindow window;
        ExpectFailedBuildKeepsTheOlderArchive(folder, "B.BIN", window);  // the one that passes 2^31 - 1
    }
}

TEST(BuildDat, MoreThan32766FilesAreRefused) {
    ScratchFolder folder;
    folder.Write("PANZER2.DAT", "older archive");
    // Makes one file more than allowed. The numbers start at 100000 so that name order equals
    // counting order, which makes the last file made the first one too many, and that is the name
    // the error must show.
    for (int i = 0; i < kMaxBuildEntries + 1; ++i) {
        const std::string name = folder.File("F" + std::to_string(100000 + i));
        ::close(::creat(name.c_str(), 0644));
    }
    RecordingProgressWindow window;
    ExpectFailedBuildKeepsTheOlderArchive(folder, "F" + std::to_string(100000 + kMaxBuildEntries), window);
}

TEST(BuildDat, AFileThatChangesSizeBetweenThePassesFailsTheBuild) {
    for (const char* change : {"grows", "shrinks"}) {
        ScratchFolder folder;
        folder.Write("PANZER2.DAT", "older archive");
        folder.Write("A.SHP", Pattern(3000, 14));
        folder.Write("B.SHP", Pattern(3000, 15));
        RecordingProgressWindow window;
        // Once the first file is being copied, the second one changes.
        window.onMessage = [&](const std::string& text) {
            if (text.find("Current File Number:  0") == std::string::npos) return;
            folder.Write("B.SHP", Pattern(std::string(change) == "grows" ? 3001 : 10, 16));
        };
        ExpectFailedBuildKeepsTheOlderArchive(folder, "B.SHP", window);
    }
}

TEST(BuildDat, OtherFailuresKeepTheOlderArchive) {
    ScratchFolder folder;
    folder.Write("PANZER2.DAT", "older archive");
    folder.Write("A.SHP", "a");
    RecordingProgressWindow window;
    window.onMessage = [&](const std::string& text) {
        // The calculation message comes after the folder was listed, so A.SHP is already on the
        // list when it vanishes. The build must fail with its name instead of quietly packing one
        // file less.
        if (text.rfind("Calculation", 0) == 0) fs::remove(folder.File("A.SHP"));
    };
    ExpectFailedBuildKeepsTheOlderArchive(folder, "A.SHP", window);

    ScratchFolder missing;
    RecordingProgressWindow second;
    const ToolReport report = RunBuild(missing.File("nowhere"), kPanzerDatName, "/opt/quilmark", second, {"/"});
    EXPECT_EQ(report.Outcome, ToolOutcome::Failed);
    // The folder itself cannot be read here, so the message begins with its path, including the
    // separator that RunBuild added.
    EXPECT_EQ(report.Message.rfind(missing.File("nowhere") + "/: ", 0), 0u) << report.Message;
}

}  // namespace
}  // namespace quilmark
