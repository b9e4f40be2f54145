#include "reports/file_list_report.h"

#include "tools/replacing_file.h"

namespace quilmark {

bool SaveFileList(const DatDirectory& directory, const std::string& path) {
    if (directory.RecordCount < 1 || directory.Entries.empty()) return false;
    std::string text;
    for (int i = 0; i < directory.RecordCount && i < static_cast<int>(directory.Entries.size()); ++i) {
        text += ListText(directory.Entries[static_cast<std::size_t>(i)]);
        text += "\r\n";
    }
    ReplacingFile file(path, ReplaceMode::ThroughTemporary);
    file.Write(text);
    file.Commit(true);
    return true;
}

std::string FileListSavedMessage(const std::string& fileName) {
    return "A list of all files in panzer2.dat are saved in " + fileName;
}

}  // namespace quilmark
