/*
 * Edits small DAT archives and compares the result byte for byte, either with an archive built
 * from scratch or with the bytes held before an edit that must be refused. A BuiltArchive fills a
 * folder and builds the archive inside it; Put and Remove then read the directory from disk and
 * pass it on together with the path. Both parts matter, because PutFiles refuses a directory that
 * no longer matches the file. The refusal tests also look at the folder listing, so a leftover
 * temporary file fails them. The last test leaves archives aside and checks the range copy of
 * ReplacingFile alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "archive/dat_directory_reader.h"
#include "archive/dat_writer.h"
#include "error_message.h"
#include "recording_progress_window.h"
#include "scratch_folder.h"
#include "shared/binary_file.h"
#include "tools/build_dat.h"
#include "tools/extract_all.h"
#include "tools/put_files.h"
#include "tools/remove_entries.h"
#include "tools/replacing_file.h"

namespace quilmark {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ErrorMessageOf;
using testing::FolderNames;
using testing::ReadAll;
using testing::RecordingProgressWindow;
using testing::ScratchFolder;
using Data = std::vector<std::uint8_t>;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A folder of files, and the archive building makes of it.
struct BuiltArchive {
    ScratchFolder Files;
    std::string Path;

    // The archive lands in the same folder as its sources, so a folder listing shows one name more
    // than the files given here.
    explicit BuiltArchive(const std::vector<std::pair<std::string, Data>>& files) {
        for (const auto& [name, bytes] : files) Files.Write(name, bytes);
        RecordingProgressWindow progress;
        Path = BuildDat(Files.Path() + "/", kPanzerDatName, progress).ArchivePath;
    }
};

// Listed in the order in which the archive stores them, so position i here is also entry #i there.
// The tests that work by index depend on this. One entry has no bytes, which gives it the same
// offset as its successor.
const std::vector<std::pair<std::string, Data>> kFiles = {
    {"ALPHA.SHP", Data(100, 1)}, {"bravo.pal", Data(1024, 2)}, {"EMPTY.TXT", {}}, {"zulu.txt", Bytes("last")}};

// The directory is read afresh on each call, so it fits the file on disk. Tests that need a stale
// or hand-decoded directory call PutFiles themselves.
ArchiveEditResult Put(const std::string& archive, const std::vector<FileToPut>& files) {
    RecordingProgressWindow progress;
    return PutFiles(archive, ReadDatDirectory(archive), files, progress);
}

ArchiveEditResult Remove(const std::string& archive, const std::vector<int>& indices) {
    RecordingProgressWindow progress;
    return RemoveEntries(archive, ReadDatDirectory(archive), indices, progress);
}

TEST(PutFiles, PutThenExtractGivesTheFolderWithTheNewFile) {
    const BuiltArchive built(kFiles);
    const ScratchFolder other;
    const std::string added = other.Write("delta.shp", Data(300, 4));
    // The case differs from the stored BRAVO.PAL on purpose: the match is made on the stored,
    // upper-case name, so this counts as a replacement and not as a second entry.
    const std::string replacing = other.Write("Bravo.PAL", Data(10, 5));
    const ArchiveEditResult result = Put(built.Path, {{added, ""}, {replacing, ""}});
    EXPECT_EQ(result.Replaced, 1);
    EXPECT_EQ(result.Added, 1);
    EXPECT_EQ(result.Message, built.Path + ": 1 replaced, 1 added; the archive now holds 5 entries");

    // Building the folder as it now should be gives the same bytes: same places, same names.
    const BuiltArchive expected({kFiles[0], {"bravo.pal", Data(10, 5)}, {"delta.shp", Data(300, 4)}, kFiles[2], kFiles[3]});
    EXPECT_EQ(ReadAll(built.Path), ReadAll(expected.Path));

    const ScratchFolder out;
    RecordingProgressWindow progress;
    ExtractAll(ReadDatDirectory(built.Path), built.Path, out.Path() + "/", progress);
    EXPECT_EQ(FolderNames(out.Path()),
              (std::vector<std::string>{"ALPHA.SHP", "BRAVO.PAL", "DELTA.SHP", "EMPTY.TXT", "ZULU.TXT"}));
    EXPECT_EQ(ReadAll(out.File("DELTA.SHP")), Data(300, 4));
    EXPECT_EQ(ReadAll(out.File("BRAVO.PAL")), Data(10, 5));
}

// Each entry is taken out and put back in turn, which covers the first place, the last place and
// the empty entry. Equal bytes mean that the entry returned to its old place and that every offset
// was worked out again correctly.
TEST(PutFiles, RemoveThenPutOfTheSameFileGivesTheOriginalBytes) {
    for (int index = 0; index < static_cast<int>(kFiles.size()); ++index) {
        const BuiltArchive built(kFiles);
        const Data original = ReadAll(built.Path);
        const std::string file = built.Files.File(kFiles[static_cast<std::size_t>(index)].first);
        EXPECT_EQ(Remove(built.Path, {index}).Removed, 1);
        // Three remaining entries and the end record make 4.
        EXPECT_EQ(ReadDatDirectory(built.Path).RecordCount, 4) << index;
        Put(built.Path, {{file, ""}});
        EXPECT_EQ(ReadAll(built.Path), original) << "entry #" << index;
    }
}

TEST(PutFiles, AsGivesTheStoredNameAndReplacesByIt) {
    const BuiltArchive built(kFiles);
    const ScratchFolder other;
    const std::string file = other.Write("anything.bin", Bytes("new"));
    // The given name is trimmed and upper-cased before it is looked up, so it finds ZULU.TXT.
    EXPECT_EQ(Put(built.Path, {{file, "  zulu.TXT "}}).Replaced, 1);
    // Stored names have 13 bytes and inner blanks become zero bytes. The name is therefore cut
    // after "A LONG NAME O", and the list text, which skips zeros, reads ALONGNAMEO.
    EXPECT_EQ(Put(built.Path, {{file, "a long name of many.shp"}}).Added, 1);
    const std::vector<std::string> names = ListTexts(ReadDatDirectory(built.Path));
    EXPECT_EQ(names, (std::vector<std::string>{"ALONGNAMEO", "ALPHA.SHP", "BRAVO.PAL", "EMPTY.TXT", "ZULU.TXT", ""}));
}

// A file name that is not UTF-8 is stored byte for byte, as building stores it.
TEST(PutFiles, ANameThatIsNoUtf8IsTakenAsLatin1) {
    const BuiltArchive built(kFiles);
    const ScratchFolder other;
    EXPECT_EQ(Put(built.Path, {{other.Write("\xE9t\xE9.shp", Bytes("raw")), ""}}).Added, 1);
    const BuiltArchive expected({kFiles[0], kFiles[1], kFiles[2], {"\xE9t\xE9.shp", Bytes("raw")}, kFiles[3]});
    EXPECT_EQ(ReadAll(built.Path), ReadAll(expected.Path));
}

// In an archive that building did not sort, a new entry goes in front of the first that sorts
// after it.
TEST(PutFiles, NewEntriesGoInFrontOfTheFirstEntryThatSortsAfterThem) {
    const ScratchFolder folder;
    const std::string archive = folder.Write(
        "PANZER2.DAT", BuildArchiveBytes({{"M", Bytes("m")}, {"B", Bytes("b")}, {"Z", Bytes("z")}, {"C", Bytes("c")}}));
    std::vector<FileToPut> files;
    for (const char* name : {"zz", "n", "a", "y"}) files.push_back({folder.Write(name, Bytes(name)), ""});
    Put(archive, files);
    EXPECT_EQ(ListTexts(ReadDatDirectory(archive)),
              (std::vector<std::string>{"A", "M", "B", "N", "Y", "Z", "C", "ZZ", ""}));
}

TEST(PutFiles, RefusalsLeaveTheArchiveAsItWas) {
    const ScratchFolder other;
    const std::string good = other.Write("GOOD.SHP", Bytes("good"));
    // Opening a pipe for reading waits for a writer, so the refusal has to come before the open,
    // or the test would hang.
    const std::string fifo = other.File("pipe.shp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each case pairs a list of files with a part of the expected message. An empty second field
    // means that the file's own name is used. Where a good file precedes the bad one, the whole
    // list must still be refused.
    const struct {
        std::vector<FileToPut> Files;
        std::string Problem;
    } cases[] = {
        {{{good, ""}, {other.Write("good.shp", Bytes("again")), ""}}, "goes under the same name, \"GOOD.SHP\""},
        {{{good, "\xce\xa9.SHP"}}, "(as \"\xce\xa9.SHP\"): the name holds a character that an archive cannot store"},
        {{{good, "../UP.SHP"}}, "no entry can be stored under this name: the name holds \"/\""},
        {{{good, "   "}}, "no entry can be stored under this name: the name is empty"},
        {{{good, ""}, {fifo, ""}}, fifo + " is not a file"},
        {{{other.Path(), ""}}, other.Path() + " is not a file"},
        {{{other.File("missing.shp"), ""}}, other.File("missing.shp") + ": cannot read: no such file"},
    };
    for (const auto& refused : cases) {
        // A new archive for each case keeps one case from influencing the next.
        const BuiltArchive built(kFiles);
        const Data before = ReadAll(built.Path);
        const std::string message = ErrorMessageOf([&] { Put(built.Path, refused.Files); });
        EXPECT_TRUE(Contains(message, refused.Problem)) << message;
        EXPECT_EQ(ReadAll(built.Path), before);
        EXPECT_EQ(FolderNames(built.Files.Path()).size(), kFiles.size() + 1) << "a temporary file was left";
    }
}

// The archive under its own name, or through a link: it would only grow by its older self.
TEST(PutFiles, TheArchiveItselfIsRefused) {
    const BuiltArchive built(kFiles);
    const Data before = ReadAll(built.Path);
    const ScratchFolder other;
    // The link has another path but leads to the same file, so comparing path texts would not be
    // enough. The message names the path that the caller gave.
    const std::string link = other.File("LINK.DAT");
    fs::create_symlink(built.Path, link);
    for (const std::string& path : {built.Path, link}) {
        EXPECT_EQ(ErrorMessageOf([&] { Put(built.Path, {{path, ""}}); }),
                  path + ": is the archive itself, which cannot be put into itself");
    }
    EXPECT_EQ(ReadAll(built.Path), before);
}

// A directory that reading refuses, stray bytes outside every entry, too many entries, a
// write-protected archive, a directory other than the one the caller read: nothing is written.
TEST(PutFiles, ArchivesThatCannotBeEditedAreNotTouched) {
    const ScratchFolder folder;
    const std::string file = folder.Write("NEW.SHP", Bytes("new"));
    // Three records end at 4 + 3 * 17 = 55, and the two entries of 3 bytes end at 61. The cases
    // below count from these numbers.
    const Data archive = BuildArchiveBytes({{"A.SHP", Bytes("aaa")}, {"B.SHP", Bytes("bbb")}});
    Data refusedDirectory = archive;
    // Byte 4 is the low byte of the first offset, which turns from 55 into 127, beyond the 61
    // bytes of the file.
    refusedDirectory[4] = 0x7F;  // record 0 points past the end
    Data trailing = archive;
    trailing.push_back(0);
    Data gap = BuildArchiveBytes({{"A.SHP", Bytes("aaa")}});
    // With one entry the directory ends at 4 + 2 * 17 = 38. Raising the low byte makes the offset
    // 39 and leaves byte 38 to no entry.
    gap[4] += 1;  // one byte between the directory and the first entry
    const struct {
        Data Bytes;
        std::string Problem;
    } cases[] = {
        {refusedDirectory, "points past the end of the file"},
        {trailing, "the file goes on after its last entry, which ends at 61, so 1 byte there belongs to no entry"},
        {gap, "the first entry starts at 39, not right behind the directory at 38, so 1 byte there belongs to no entry"},
        {BuildArchiveBytes(std::vector<ArchiveMember>(kMaxBuildEntries, {"X", {}})), "holds at most 32766 files"},
    };
    for (const auto& refused : cases) {
        const std::string path = folder.Write("PANZER2.DAT", refused.Bytes);
        const std::string message = ErrorMessageOf([&] {
            RecordingProgressWindow progress;
            // Decoding happens inside the lambda, so a refusal by the reader is caught just like
            // one by PutFiles.
            PutFiles(path, DecodeDirectory(refused.Bytes, static_cast<std::int64_t>(refused.Bytes.size()), path),
                     {{file, ""}}, progress);
        });
        EXPECT_TRUE(Contains(message, path)) << message;
        EXPECT_TRUE(Contains(message, refused.Problem)) << message;
        EXPECT_EQ(ReadAll(path), refused.Bytes);
        EXPECT_EQ(FolderNames(folder.Path()), (std::vector<std::string>{"NEW.SHP", "PANZER2.DAT"}));
    }

    const std::string path = folder.Write("PANZER2.DAT", archive);
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(ErrorMessageOf([&] { Put(path, {{file, ""}}); }),
              path + ": the archive is write-protected; it was left as it was");
    ::chmod(path.c_str(), 0644);
    // The directory kept here describes two entries, while the file is replaced by one with a
    // single entry. Writing by the old offsets would mix up the data, so PutFiles has to notice
    // the difference.
    const DatDirectory opened = ReadDatDirectory(path);
    folder.Write("PANZER2.DAT", BuildArchiveBytes({{"A.SHP", Bytes("a")}}));
    RecordingProgressWindow progress;
    EXPECT_EQ(ErrorMessageOf([&] { PutFiles(path, opened, {{file, ""}}, progress); }),
              path + ": the archive has changed since it was opened; open it again, then put the files into it");
    // The progress window must be hidden on the failing path too.
    EXPECT_EQ(progress.calls.back(), "hide");
}

TEST(PutFiles, AFileThatChangesSizeWhileItIsCopiedFailsTheRun) {
    const BuiltArchive built(kFiles);
    const Data before = ReadAll(built.Path);
    const ScratchFolder other;
    const std::string file = other.Write("GROWS.SHP", Data(1000, 7));
    RecordingProgressWindow progress;
    // The message for the current file comes after the sizes were listed and before the bytes are
    // copied. Rewriting the file at that moment makes it grow from 1000 to 1001 bytes between the
    // two steps.
    progress.onMessage = [&](const std::string& text) {
        if (text.starts_with("Current File : ")) other.Write("GROWS.SHP", Data(1001, 7));
    };
    const std::string message =
        ErrorMessageOf([&] { PutFiles(built.Path, ReadDatDirectory(built.Path), {{file, ""}}, progress); });
    EXPECT_EQ(message, file + ": the file changed its size while the archive was being made (1000 bytes when listed, "
                              "1001 now); " + built.Path + " was left as it was");
    EXPECT_EQ(ReadAll(built.Path), before);
}

TEST(RemoveEntries, TheQuestionNamesTheEntryAndTheArchive) {
    const BuiltArchive built(kFiles);
    EXPECT_EQ(RemoveEntryQuestion(built.Path, ReadDatDirectory(built.Path), 1),
              "Remove the entry \"BRAVO.PAL\" (#1) from " + built.Path + "?\nThe archive is written anew without it.");
}

TEST(RemoveEntries, DroppingEveryEntryLeavesTheEndRecordAlone) {
    const BuiltArchive built(kFiles);
    // The indices are out of order and 0 appears twice; the duplicate counts once, so 4 are
    // removed. What remains is the count and the end record, 4 + 17 = 21 bytes.
    const ArchiveEditResult result = Remove(built.Path, {3, 0, 1, 2, 0});
    EXPECT_EQ(result.Removed, 4);
    EXPECT_EQ(result.Message, built.Path + ": 4 removed; the archive now holds 0 entries");
    EXPECT_EQ(ReadAll(built.Path), BuildArchiveBytes({}));
    EXPECT_EQ(ReadAll(built.Path).size(), 21u);
}

TEST(RemoveEntries, AnIndexThatNamesNoEntryFailsBeforeAnythingIsWritten) {
    const BuiltArchive built(kFiles);
    const Data before = ReadAll(built.Path);
    // Index 4 is the end record, which has a place in the directory but is no entry. The valid 0
    // in front of it must not be removed first.
    for (const int index : {4, -1}) {
        const std::string message = ErrorMessageOf([&] { Remove(built.Path, {0, index}); });
        EXPECT_EQ(message, built.Path + ": there is no entry #" + std::to_string(index) + " (the archive has 4 entries)");
        EXPECT_EQ(ReadAll(built.Path), before);
    }
}

// Between file systems (the tmpfs of /dev/shm and the test folder's) the kernel refuses the copy,
// and the bytes go through reads and writes.
TEST(ReplacingFile, AppendRangeCopiesAlsoWhereTheKernelRefuses) {
    const ScratchFolder folder;
    const Data bytes = [] {
        Data data(3 << 20);
        // The term i / 4096 makes neighbouring blocks differ: byte 0 is 0 and byte 4096 is 1.
        // Without it the data would repeat every 256 bytes and a block from the wrong place could
        // go unnoticed.
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
        return data;
    }();
    std::vector<std::string> sources = {folder.Write("source", bytes)};
    // The process number keeps test runs at the same time from sharing this file.
    const std::string shm = "/dev/shm/quilmark-append-" + std::to_string(::getpid());
    if (fs::is_directory("/dev/shm")) {
        ReplacingFile copy(shm, ReplaceMode::ThroughTemporary);
        copy.Write(bytes);
        copy.Commit(false);
        sources.push_back(shm);
    }
    // "head" leaves the target off the source's block boundaries by one byte more; "head!" by as much.
    for (const std::string& source : sources) {
        for (const std::string_view head : {"head", "head!"}) {
            const InputFile input(source);
            ReplacingFile output(folder.File("target"), ReplaceMode::ThroughTemporary, 4096);
            output.Write(head);
            // The range starts at 5 and has an odd length, so neither end falls on a block
            // boundary.
            EXPECT_EQ(output.AppendRange(input, 5, (2 << 20) + 3), (2 << 20) + 3) << source;
            // Only 2 bytes are left before the end of the source. The call returns that count and
            // does not fail, so callers must compare it with what they asked for.
            EXPECT_EQ(output.AppendRange(input, bytes.size() - 2, 10), 2) << source;
            output.Commit(false);
            Data expected = Bytes(head);
            expected.insert(expected.end(), bytes.begin() + 5, bytes.begin() + 5 + (2 << 20) + 3);
            expected.insert(expected.end(), bytes.end() - 2, bytes.end());
            EXPECT_EQ(ReadAll(folder.File("target")), expected) << source << " " << head;
        }
    }
    // Removing a path that does not exist is no error, so this also holds where /dev/shm is
    // absent.
    fs::remove(shm);
}

}  // namespace
}  // namespace quilmark
