/*
 * Compares two archives entry by entry and sorts the entries into those found only in one, those
 * that are the same and those that changed. Entries are first matched by name, then pairs of equal
 * size are compared byte by byte in batches on several threads. Pairs that differ are examined
 * further by kind: palettes colour by colour, sprites through CompareSprites. The steps share
 * index order: the results in `same` follow `ranges`, which follows `matched`, and the last loop
 * depends on that.
 */
#include "reports/archive_diff.h"

#include <algorithm>
#include <map>
#include <thread>

#include "archive/dat_directory_reader.h"
#include "archive/dat_format.h"
#include "reports/byte_window.h"
#include "reports/sprite_diff.h"
#include "shared/binary_file.h"
#include "shared/latin1_text.h"
#include "shared/shown_text.h"
#include "tools/tool_progress.h"

namespace quilmark {
namespace {

// A batch is closed once it has reached 64 MiB, so it can be larger by up to its last entry.
constexpr std::int64_t kBatchBytes = std::int64_t{64} << 20;
constexpr unsigned kMaxThreads = 4;

DiffEntry EntryOf(const DatDirectory& directory, int index) {
    return {index, ListText(directory.Entries[static_cast<std::size_t>(index)]), EntrySize(directory, index)};
}

std::string EntryShownName(const std::string& path, const DiffEntry& entry) {
    return ShownName(path) + ": " + ShownName(Latin1ToUtf8(entry.Name));
}

std::int64_t OffsetOf(const DatDirectory& directory, int index) {
    return directory.Entries[static_cast<std::size_t>(index)].Offset;
}

// The colours of a palette entry: its first 1024 bytes, those past the entry's end taken as 0.
Palette EntryColours(const InputFile& archive, std::int64_t offset, std::int64_t size) {
    PaletteBytes bytes{};
    // A short entry fills only the front of the zeroed buffer, a longer one is cut off: 768 bytes
    // give 192 colours from the file and 64 from zeros.
    const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(size, 0, kPaletteByteCount));
    archive.ReadExactlyAt(offset, std::span(bytes.data(), count), "a palette entry");
    return PaletteFromBytes(bytes);
}

// Relies on both palettes having the same number of colours; the changes come out in ascending
// index order.
std::vector<ColourChange> CompareColours(const Palette& a, const Palette& b) {
    std::vector<ColourChange> changes;
    for (int i = 0; i < static_cast<int>(a.size()); ++i) {
        if (a[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)]) {
            changes.push_back({i, a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)]});
        }
    }
    return changes;
}

}  // namespace

// Also true when there are no picture changes at all, since all_of holds for an empty list.
bool SpriteChanges::EncodingOnly() const {
    return Unreadable.empty() && Added.empty() && Removed.empty() &&
           std::all_of(Pictures.begin(), Pictures.end(), [](const PictureChange& picture) { return picture.EncodingOnly; });
}

ArchiveDiff DiffArchives(const std::string& pathA, const std::string& pathB, ProgressWindow& progress) {
    ToolProgress run(progress, "Quilmark - Compare archives", "Quilmark ");
    progress.SetMessage("Comparing " + ShownName(pathA) + " with " + ShownName(pathB));
    progress.RepaintNow();
    const InputFile fileA(pathA);
    const InputFile fileB(pathB);
    const DatDirectory directoryA = ReadDatDirectory(fileA);
    const DatDirectory directoryB = ReadDatDirectory(fileB);
    // The last record of each directory is left out: the indexes compared run from 0 to
    // RecordCount - 2.
    const int countA = directoryA.RecordCount - 1;
    const int countB = directoryB.RecordCount - 1;

    // B's entries of each name, in order; A's k-th entry of a name is matched with the k-th of B.
    std::map<std::string, std::vector<int>> byNameB;
    for (int j = 0; j < countB; ++j) byNameB[ComparableName(ListText(directoryB.Entries[static_cast<std::size_t>(j)]))].push_back(j);
    std::map<std::string, std::size_t> usedB;
    std::vector<bool> matchedB(static_cast<std::size_t>(countB), false);

    ArchiveDiff diff{pathA, pathB, {}, {}, {}, 0};
    std::vector<std::pair<int, int>> matched;
    for (int i = 0; i < countA; ++i) {
        const std::string name = ComparableName(ListText(directoryA.Entries[static_cast<std::size_t>(i)]));
        const auto sameName = byNameB.find(name);
        // Starts at 0 when a name is first met. If A has a name three times and B twice, A's first
        // two take B's in order and the third finds used = 2 and goes to OnlyInA.
        std::size_t& used = usedB[name];
        if (sameName == byNameB.end() || used >= sameName->second.size()) {
            diff.OnlyInA.push_back(EntryOf(directoryA, i));
            continue;
        }
        const int j = sameName->second[used++];
        matchedB[static_cast<std::size_t>(j)] = true;
        matched.emplace_back(i, j);
    }

    // Entries of the same size are compared byte by byte, a batch at a time so that the bar moves.
    std::vector<RangePair> ranges;
    // Pairs of different size get no range, as they are known to differ; the last loop must skip
    // them in the same way.
    for (const auto& [i, j] : matched) {
        if (EntrySize(directoryA, i) == EntrySize(directoryB, j)) {
            ranges.push_back({OffsetOf(directoryA, i), OffsetOf(directoryB, j), EntrySize(directoryA, i)});
        }
    }
    std::vector<bool> same;
    progress.SetBarRange(ProgressBarId::TotalFiles, 0, static_cast<int>(ranges.size()));
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    for (std::size_t first = 0; first < ranges.size();) {
        std::size_t end = first;
        // The size is tested before an entry is added, so each batch takes at least one and the
        // outer loop moves on even for a huge entry. Sizes of 40, 30 and 50 MiB make two batches:
        // 40 + 30, then 50.
        for (std::int64_t bytes = 0; end < ranges.size() && bytes < kBatchBytes; ++end) bytes += ranges[end].Count;
        const std::vector<bool> batch =
            SameRanges(fileA, fileB, std::span(ranges).subspan(first, end - first), threads);
        same.insert(same.end(), batch.begin(), batch.end());
        first = end;
        progress.SetBarValue(ProgressBarId::TotalFiles, static_cast<int>(first));
    }

    // The position in `same`, which has results for pairs of equal size only.
    std::size_t compared = 0;
    for (const auto& [i, j] : matched) {
        ChangedEntry entry{EntryOf(directoryA, i), EntryOf(directoryB, j),
                           KindOfEntry(ListText(directoryA.Entries[static_cast<std::size_t>(i)])), {}, {}};
        // The size test must stand first: it keeps `compared` from moving for a pair without a
        // result. If the first and third of three pairs have equal sizes, they use same[0] and
        // same[1].
        if (entry.A.Size == entry.B.Size && same[compared++]) {
            ++diff.Same;
            continue;
        }
        if (entry.Kind == EntryKind::Palette) {
            // Colours can stay empty for a changed entry, for instance when two palettes differ
            // only after their first 1024 bytes.
            entry.Colours = CompareColours(EntryColours(fileA, OffsetOf(directoryA, i), entry.A.Size),
                                           EntryColours(fileB, OffsetOf(directoryB, j), entry.B.Size));
        } else if (entry.Kind == EntryKind::Sprite) {
            entry.Sprite = CompareSprites({fileA, {OffsetOf(directoryA, i), entry.A.Size}, EntryShownName(pathA, entry.A)},
                                          {fileB, {OffsetOf(directoryB, j), entry.B.Size}, EntryShownName(pathB, entry.B)});
        }
        // Entries of other kinds are listed with their names and sizes alone. The kind comes from
        // A's name for both sides.
        diff.Changed.push_back(std::move(entry));
    }
    // Whatever no entry of A claimed is found only in B, including surplus entries of a name that
    // both archives have.
    for (int j = 0; j < countB; ++j) {
        if (!matchedB[static_cast<std::size_t>(j)]) diff.OnlyInB.push_back(EntryOf(directoryB, j));
    }
    return diff;
}

}  // namespace quilmark
