/*
 * Saves the directory's list texts as a file, refusing a directory without records before the path
 * is touched, and words the message that names the file.
 */
#include "reports/file_list_report.h"

#include "reports/lines_file.h"
#include "shared/shown_text.h"

namespace quilmark {

bool SaveFileList(const DatDirectory& directory, const std::string& path) {
    if (directory.RecordCount < 1 || directory.Entries.empty()) return false;
    ReplaceWithLines(path, ListTexts(directory));
    return true;
}

std::string FileListSavedMessage(const std::string& fileName) {
    return "A list of all files in panzer2.dat are saved in " + ShownName(fileName);
}

}  // namespace quilmark
