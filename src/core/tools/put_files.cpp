#include "tools/put_files.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

#include "archive/dat_directory_reader.h"
#include "shared/binary_file.h"
#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/archive_rewrite.h"
#include "tools/extract_all.h"
#include "tools/tool_progress.h"

namespace quilmark {
namespace {

std::string LastPathPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file's length, taken without opening it, so that a FIFO or a device is refused rather than
// waited on or read without end.
std::int64_t ListedLength(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw QuilmarkError(ShownName(path) + ": cannot read: " + SystemErrorText(errno));
    }
    if (!S_ISREG(info.st_mode)) throw QuilmarkError(ShownName(path) + ": is not a file");
    return info.st_size;
}

// The name field the file is stored under, by building's rules.
NameField NameFieldFor(const FileToPut& file) {
    const std::string name = file.StoredAs.empty() ? LastPathPart(file.Path) : file.StoredAs;
    const std::string shown = ShownName(file.Path) + (file.StoredAs.empty() ? "" : " (as \"" + ShownName(name) + "\")");
    const std::optional<std::string> latin1 = Utf8ToLatin1(name);
    if (!latin1) {
        throw QuilmarkError(shown + ": the name holds a character that an archive cannot store (Latin-1 only)");
    }
    const NameField field = StoredName(*latin1);
    // What extraction would make of the stored name: an entry it cannot write back is refused here.
    const std::string fileName = Latin1ToUtf8(EntryFileName(DatEntry{0, field}));
    if (const std::string reason = UnsafeFileNameReason(fileName); !reason.empty()) {
        throw QuilmarkError(shown + ": no entry can be stored under this name: " + reason);
    }
    return field;
}

// Building's order: by name without regard to letter case, then by the bytes.
bool SortsAfter(const NameField& a, const NameField& b) {
    const std::string nameA = EntryFileName(DatEntry{0, a});
    const std::string nameB = EntryFileName(DatEntry{0, b});
    const std::string keyA = Latin1UpperText(nameA);
    const std::string keyB = Latin1UpperText(nameB);
    return keyA != keyB ? keyA > keyB : nameA > nameB;
}

// Names compared as building stores them.
bool SameStoredName(const NameField& existing, const NameField& stored) {
    return StoredName(EntryFileName(DatEntry{0, existing})) == stored;
}

}  // namespace

ArchiveEditResult PutFiles(const std::string& archivePath, const DatDirectory& openedDirectory,
                           const std::vector<FileToPut>& files, ProgressWindow& progress) {
    ToolProgress run(progress, ArchiveEditCaption("Put files into ", archivePath), "Quilmark ");
    progress.SetMessage("Checking the files to put into " + ShownName(archivePath));
    progress.RepaintNow();
    const InputFile archive(archivePath);
    RequireUnchangedArchive(archive, openedDirectory, "put the files into it");

    std::vector<RewrittenEntry> entries;
    const int entryCount = openedDirectory.RecordCount - 1;
    entries.reserve(static_cast<std::size_t>(entryCount) + files.size());
    for (int i = 0; i < entryCount; ++i) entries.push_back(KeptEntry(openedDirectory, i));

    ArchiveEditResult result;
    std::vector<NameField> put;
    for (const FileToPut& file : files) {
        const NameField field = NameFieldFor(file);
        for (std::size_t k = 0; k < put.size(); ++k) {
            if (put[k] == field) {
                throw QuilmarkError(ShownName(file.Path) + ": " + ShownName(files[k].Path) +
                                    " goes under the same name, \"" +
                                    ShownName(Latin1ToUtf8(ListText(DatEntry{0, field}))) +
                                    "\"; an archive edit puts one file under each name");
            }
        }
        put.push_back(field);
        const std::int64_t size = ListedLength(file.Path);

        auto place = entries.begin();
        while (place != entries.end() && !SameStoredName(place->Name, field)) ++place;
        if (place != entries.end()) {
            *place = FileEntry(place->Name, file.Path, size);
            ++result.Replaced;
            continue;
        }
        place = entries.begin();
        while (place != entries.end() && !SortsAfter(place->Name, field)) ++place;
        entries.insert(place, FileEntry(field, file.Path, size));
        ++result.Added;
    }

    result.Directory = RewriteArchive(archive, openedDirectory, entries, progress);
    result.Message = ArchiveEditMessage(archivePath,
                                        std::to_string(result.Replaced) + " replaced, " + std::to_string(result.Added) +
                                            " added",
                                        result.Directory);
    return result;
}

}  // namespace quilmark
