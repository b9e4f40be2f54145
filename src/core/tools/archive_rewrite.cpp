/*
 * Replaces an archive by a new one made of entries kept from it and of files from disk.
 * RewriteArchive runs its checks, plans the directory from the entries' sizes, writes that
 * directory and then appends the data in list order. Because the directory goes out first, each
 * entry must be appended with exactly its planned size, and a differing count ends the run before
 * Commit. Kept bytes are found through the older directory, where the next record's offset marks
 * an entry's end.
 */
#include "tools/archive_rewrite.h"

#include <sys/stat.h>

#include "archive/dat_writer.h"
#include "shared/binary_file.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/listed_file.h"
#include "tools/replacing_file.h"
#include "tools/temporary_files.h"

namespace quilmark {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

bool Kept(const RewrittenEntry& entry) { return entry.KeptIndex >= 0; }

// Entries from entries[first] on that are kept and lie in the older archive one behind the other:
// their bytes are one range there and one range in the new archive.
std::size_t KeptRunEnd(const std::vector<RewrittenEntry>& entries, std::size_t first) {
    // The entry at first must itself be kept, which the caller has tested. For KeptIndex 4, 5, 6,
    // 9 and first 0 the result is 3, since 9 does not follow 6; a file in between or a changed
    // order ends the run as well.
    std::size_t end = first + 1;
    while (end < entries.size() && Kept(entries[end]) && entries[end].KeptIndex == entries[end - 1].KeptIndex + 1) {
        ++end;
    }
    return end;
}

}  // namespace

RewrittenEntry KeptEntry(const DatDirectory& directory, int index) {
    // The size stays 0 here, as RewriteArchive takes a kept entry's size from the directory.
    return {directory.Entries.at(static_cast<std::size_t>(index)).Name, index, {}, 0};
}

RewrittenEntry FileEntry(const NameField& name, const std::string& path, std::int64_t size) {
    return {name, -1, path, size};
}

std::string ShownEntry(const RewrittenEntry& entry, const std::string& archivePath) {
    if (!Kept(entry)) return ShownName(entry.FilePath);
    return ShownName(archivePath) + ": entry #" + std::to_string(entry.KeptIndex) + " \"" +
           ShownName(Latin1ToUtf8(ListText(DatEntry{0, entry.Name}))) + "\"";
}

void RequireNoStrayBytes(const InputFile& archive, const DatDirectory& directory) {
    const std::int64_t directoryEnd = FirstDataOffset(directory.RecordCount);
    const std::int64_t firstEntry = directory.Entries.front().Offset;
    // The last record is the EndRecord, so its offset is where the entries' data end.
    const std::int64_t end = directory.Entries.back().Offset;
    const auto refuse = [&](const std::string& where, std::int64_t count) {
        return QuilmarkError(ShownName(archive.Path()) + ": " + where + ", so " + CountOf(count, "byte", "bytes") +
                             (count == 1 ? " there belongs" : " there belong") +
                             " to no entry; writing the archive anew would drop them, so it was left as it was");
    };
    // With one record, front() is the EndRecord and there is no first entry to compare. Otherwise
    // a directory ending at 100 and a first entry at 108 are refused for 8 stray bytes.
    if (directory.RecordCount > 1 && firstEntry > directoryEnd) {
        throw refuse("the first entry starts at " + std::to_string(firstEntry) +
                         ", not right behind the directory at " + std::to_string(directoryEnd),
                     firstEntry - directoryEnd);
    }
    if (end < archive.Size()) {
        throw refuse("the file goes on after its last entry, which ends at " + std::to_string(end), archive.Size() - end);
    }
}

void RequireWritable(const InputFile& archive) {
    struct stat info {};
    // Asking through the descriptor tests the file that was opened, even if its path names another
    // one by now. The mask 0222 joins the write bits of owner, group and others, so one set bit is
    // enough to go on.
    if (::fstat(archive.Descriptor(), &info) == 0 && (info.st_mode & 0222) == 0) {
        throw QuilmarkError(ShownName(archive.Path()) + ": the archive is write-protected; it was left as it was");
    }
}

DatDirectory RewriteArchive(const InputFile& archive, const DatDirectory& directory,
                            const std::vector<RewrittenEntry>& entries, ProgressWindow& progress) {
    const std::string& archivePath = archive.Path();
    // Both refusals come before the folder is touched, so a refused archive costs no temporary
    // file its place.
    RequireWritable(archive);
    RequireNoStrayBytes(archive, directory);
    RemoveStaleTemporaryFiles(FolderOf(archivePath));
    std::vector<PlannedEntry> planned;
    planned.reserve(entries.size());
    for (const RewrittenEntry& entry : entries) {
        const std::int64_t size = Kept(entry) ? EntrySize(directory, entry.KeptIndex) : entry.FileSize;
        planned.push_back({entry.Name, size, ShownEntry(entry, archivePath)});
    }
    const DatDirectory written = PlanEntries(planned);

    ReplacingFile output(archivePath, ReplaceMode::ThroughTemporary, kBlock);
    output.StartWritebackAsYouGo();
    output.Write(EncodeDirectory(written));

    const int total = static_cast<int>(entries.size());
    progress.SetBarRange(ProgressBarId::TotalFiles, 0, total);
    // The loop header has no step: each branch moves k on itself, by a whole run or by one file.
    for (std::size_t k = 0; k < entries.size();) {
        const RewrittenEntry& entry = entries[k];
        if (Kept(entry)) {
            const std::size_t end = KeptRunEnd(entries, k);
            const std::int64_t from = directory.Entries[static_cast<std::size_t>(entry.KeptIndex)].Offset;
            // An entry ends where the next record starts, and for the last entry that is the
            // EndRecord. With records at 100, 140 and 200, keeping entries 0 and 1 copies the
            // range 100 to 200 at once.
            const std::int64_t to = directory.Entries[static_cast<std::size_t>(entries[end - 1].KeptIndex + 1)].Offset;
            if (output.AppendRange(archive, from, to - from) != to - from) {
                throw QuilmarkError(ShownName(archivePath) + ": the file ended while its entries were being copied; "
                                    "it was left as it was");
            }
            k = end;
        } else {
            progress.SetMessage("Current File : " + ShownName(entry.FilePath));
            progress.RepaintNow();
            const InputFile file(entry.FilePath);
            // The copy runs while the arguments are evaluated, so the check sees how many bytes
            // were really appended. Another length than the listed one would shift every later
            // entry away from its planned offset.
            RequireListedSize(file, entry.FileSize, output.AppendRange(file, 0, entry.FileSize), archivePath);
            ++k;
        }
        // k now counts the entries done, so a run of five moves the bar by five.
        progress.SetBarValue(ProgressBarId::TotalFiles, static_cast<int>(k));
    }
    progress.SetMessage("Flushing " + ShownName(archivePath) + " to disk");
    progress.RepaintNow();
    // An exception from the loop skips this call, and with it the replacing of the older archive.
    output.Commit(true);
    return written;
}

}  // namespace quilmark
