/*
 * Drops the chosen entries by building a list of those to keep and having RewriteArchive write the
 * archive anew from it. Indices are checked before the archive is opened, and the archive must
 * still match the directory they refer to.
 */
#include "tools/remove_entries.h"

#include <algorithm>

#include "archive/dat_directory_reader.h"
#include "shared/binary_file.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/archive_rewrite.h"
#include "tools/tool_progress.h"

namespace quilmark {

ArchiveEditResult RemoveEntries(const std::string& archivePath, const DatDirectory& openedDirectory,
                                const std::vector<int>& indices, ProgressWindow& progress) {
    ToolProgress run(progress, ArchiveEditCaption("Remove entries from ", archivePath), "Quilmark ");
    // The last record is the EndRecord, not an entry, so it can't be removed.
    const int entryCount = openedDirectory.RecordCount - 1;
    // A RecordCount of 0 makes entryCount -1, which unclamped would become a huge size.
    std::vector<bool> removed(static_cast<std::size_t>(std::max(entryCount, 0)), false);
    for (const int index : indices) {
        if (index < 0 || index >= entryCount) {
            throw QuilmarkError(ShownName(archivePath) + ": there is no entry #" + std::to_string(index) +
                                " (the archive has " + CountOf(entryCount, "entry", "entries") + ")");
        }
        // Flags make order and repeats harmless: of 5 entries, indices 3, 1, 3 leave 0, 2, 4, and
        // Removed is 2.
        removed[static_cast<std::size_t>(index)] = true;
    }
    progress.SetMessage("Removing entries from " + ShownName(archivePath));
    progress.RepaintNow();
    const InputFile archive(archivePath);
    RequireUnchangedArchive(archive, openedDirectory, "remove the entries");

    std::vector<RewrittenEntry> entries;
    for (int i = 0; i < entryCount; ++i) {
        if (!removed[static_cast<std::size_t>(i)]) entries.push_back(KeptEntry(openedDirectory, i));
    }
    ArchiveEditResult result;
    result.Removed = entryCount - static_cast<int>(entries.size());
    result.Directory = RewriteArchive(archive, openedDirectory, entries, progress);
    result.Message = ArchiveEditMessage(archivePath, std::to_string(result.Removed) + " removed", result.Directory);
    return result;
}

}  // namespace quilmark
