#include "tools/archive_edit.h"

#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/shown_text.h"

namespace quilmark {

std::string ArchiveEditCaption(const std::string& action, const std::string& archivePath) {
    const auto slash = archivePath.rfind('/');
    return "Quilmark - " + action + ShownName(slash == std::string::npos ? archivePath : archivePath.substr(slash + 1));
}

std::string ArchiveEditMessage(const std::string& archivePath, const std::string& done, const DatDirectory& directory) {
    const int entries = directory.RecordCount - 1;
    return ShownName(archivePath) + ": " + done + "; the archive now holds " + CountOf(entries, "entry", "entries");
}

std::string RemoveEntryQuestion(const std::string& archivePath, const DatDirectory& directory, int index) {
    const std::string name = ShownName(Latin1ToUtf8(TrimBlanks(ListText(directory.Entries.at(static_cast<std::size_t>(index))))));
    return "Remove the entry \"" + name + "\" (#" + std::to_string(index) + ") from " + ShownName(archivePath) +
           "?\nThe archive is written anew without it.";
}

}  // namespace quilmark
