#include "tools/put_files.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <unordered_map>
#include <sys/stat.h>

#include "archive/dat_directory_reader.h"
#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/archive_rewrite.h"
#include "tools/build_dat.h"
#include "tools/extract_all.h"
#include "tools/tool_progress.h"

namespace quilmark {
namespace {

// A file's length, taken without opening it, so that a FIFO or a device is refused rather than
// waited on or read without end. The archive itself (under any name) is refused too: it would
// only grow by a copy of its older self.
std::int64_t ListedLength(const std::string& path, const InputFile& archive) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw QuilmarkError(ShownName(path) + ": cannot read: " + SystemErrorText(errno));
    }
    if (!S_ISREG(info.st_mode)) throw QuilmarkError(NotAFileMessage(path));
    if (IdentityOf(info) == archive.Identity()) {
        throw QuilmarkError(ShownName(path) + ": is the archive itself, which cannot be put into itself");
    }
    return info.st_size;
}

// The name field the file is stored under, by building's rules.
NameField NameFieldFor(const FileToPut& file) {
    const std::string name = file.StoredAs.empty() ? LastPathPart(file.Path) : file.StoredAs;
    const std::string shown = ShownName(file.Path) + (file.StoredAs.empty() ? "" : " (as \"" + ShownName(name) + "\")");
    const NameField field = StoredName(ArchivableName(name, shown));
    // What extraction would make of the stored name: an entry it cannot write back is refused here.
    const std::string fileName = Latin1ToUtf8(EntryFileName(DatEntry{0, field}));
    if (const std::string reason = UnsafeFileNameReason(fileName); !reason.empty()) {
        throw QuilmarkError(shown + ": no entry can be stored under this name: " + reason);
    }
    return field;
}

// Building's order: by name without regard to letter case, then by the bytes.
struct OrderKey {
    std::string Folded;
    std::string Name;

    explicit OrderKey(const NameField& field)
        : Folded(Latin1UpperText(EntryFileName(DatEntry{0, field}))), Name(EntryFileName(DatEntry{0, field})) {}
    auto operator<=>(const OrderKey&) const = default;
};

// The names as building would store them, so that a file replaces the entry it would become.
std::string StoredForm(const NameField& field) {
    const NameField stored = StoredName(EntryFileName(DatEntry{0, field}));
    return {stored.begin(), stored.end()};
}

// Where a new entry goes among the older ones: before the first that sorts after it, the place
// building gives it in an archive that building sorted. With the largest key up to each entry at
// hand, that first entry is found by halving, whatever the older order.
class Placement {
public:
    explicit Placement(const DatDirectory& directory) {
        const int count = directory.RecordCount - 1;
        for (int i = 0; i < count; ++i) {
            keys_.emplace_back(directory.Entries[static_cast<std::size_t>(i)].Name);
            largestUpTo_.push_back(i == 0 || keys_[static_cast<std::size_t>(largestUpTo_.back())] < keys_.back()
                                       ? i
                                       : largestUpTo_.back());
        }
    }

    // The index of the older entry the new one goes in front of; the entry count for the end.
    std::size_t Before(const OrderKey& key) const {
        const auto first = std::partition_point(largestUpTo_.begin(), largestUpTo_.end(),
                                                [&](int i) { return !(key < keys_[static_cast<std::size_t>(i)]); });
        return static_cast<std::size_t>(first - largestUpTo_.begin());
    }

private:
    std::vector<OrderKey> keys_;
    std::vector<int> largestUpTo_;
};

}  // namespace

ArchiveEditResult PutFiles(const std::string& archivePath, const DatDirectory& openedDirectory,
                           const std::vector<FileToPut>& files, ProgressWindow& progress) {
    ToolProgress run(progress, ArchiveEditCaption("Put files into ", archivePath), "Quilmark ");
    progress.SetMessage("Checking the files to put into " + ShownName(archivePath));
    progress.RepaintNow();
    const InputFile archive(archivePath);
    RequireUnchangedArchive(archive, openedDirectory, "put the files into it");

    const int entryCount = openedDirectory.RecordCount - 1;
    std::vector<RewrittenEntry> kept;
    std::unordered_map<std::string, std::size_t> byStoredName;
    for (int i = 0; i < entryCount; ++i) {
        kept.push_back(KeptEntry(openedDirectory, i));
        byStoredName.emplace(StoredForm(kept.back().Name), kept.size() - 1);  // the first of a name
    }

    ArchiveEditResult result;
    std::map<std::string, const FileToPut*> put;  // by stored name
    struct Addition {
        OrderKey Key;
        RewrittenEntry Entry;
    };
    std::vector<Addition> additions;
    for (const FileToPut& file : files) {
        const NameField field = NameFieldFor(file);
        const std::string stored(field.begin(), field.end());
        if (const auto [earlier, isNew] = put.emplace(stored, &file); !isNew) {
            throw QuilmarkError(ShownName(file.Path) + ": " + ShownName(earlier->second->Path) +
                                " goes under the same name, \"" + ShownName(Latin1ToUtf8(ListText(DatEntry{0, field}))) +
                                "\"; an archive edit puts one file under each name");
        }
        const std::int64_t size = ListedLength(file.Path, archive);
        if (const auto existing = byStoredName.find(stored); existing != byStoredName.end()) {
            RewrittenEntry& entry = kept[existing->second];
            entry = FileEntry(entry.Name, file.Path, size);
            ++result.Replaced;
        } else {
            additions.push_back({OrderKey(field), FileEntry(field, file.Path, size)});
            ++result.Added;
        }
    }

    const Placement placement(openedDirectory);
    std::stable_sort(additions.begin(), additions.end(),
                     [](const Addition& a, const Addition& b) { return a.Key < b.Key; });
    std::vector<RewrittenEntry> entries;
    entries.reserve(kept.size() + additions.size());
    auto addition = additions.begin();
    for (std::size_t i = 0; i <= kept.size(); ++i) {
        while (addition != additions.end() && placement.Before(addition->Key) == i) entries.push_back((addition++)->Entry);
        if (i < kept.size()) entries.push_back(kept[i]);
    }

    result.Directory = RewriteArchive(archive, openedDirectory, entries, progress);
    result.Message = ArchiveEditMessage(archivePath,
                                        std::to_string(result.Replaced) + " replaced, " + std::to_string(result.Added) +
                                            " added",
                                        result.Directory);
    return result;
}

}  // namespace quilmark
