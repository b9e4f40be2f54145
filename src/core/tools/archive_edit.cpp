/*
 * Builds the texts shown around an archive edit, passing names through ShownName before they go
 * into a sentence.
 */
#include "tools/archive_edit.h"

#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/shown_text.h"

namespace quilmark {

std::string ArchiveEditCaption(const std::string& action, const std::string& archivePath) {
    return "Quilmark - " + action + ShownName(LastPathPart(archivePath));
}

std::string ArchiveEditMessage(const std::string& archivePath, const std::string& done, const DatDirectory& directory) {
    // The closing EndRecord is counted in RecordCount but is no entry: 13 records are 12 entries.
    const int entries = directory.RecordCount - 1;
    return ShownName(archivePath) + ": " + done + "; the archive now holds " + CountOf(entries, "entry", "entries");
}

std::string RemoveEntryQuestion(const std::string& archivePath, const DatDirectory& directory, int index) {
    // An index beyond the records makes at() throw; a negative one becomes a huge size_t and
    // throws too.
    const DatEntry& entry = directory.Entries.at(static_cast<std::size_t>(index));
    const std::string name = ShownName(Latin1ToUtf8(TrimBlanks(ListText(entry))));
    return "Remove the entry \"" + name + "\" (#" + std::to_string(index) + ") from " + ShownName(archivePath) +
           "?\nThe archive is written anew without it.";
}

}  // namespace quilmark
