#include "tools/archive_edit.h"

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

}  // namespace quilmark
