#include "shell/file_list.h"

#include <QDir>

#include "shell/display_text.h"

namespace quilmark::gui {

FileList::FileList(QWidget* parent) : QListWidget(parent) {}

void FileList::SetFolder(const std::string& folder) {
    folder_ = folder;
    Refresh();
}

void FileList::SetPattern(const std::string& pattern) {
    pattern_ = pattern;
    Refresh();
}

void FileList::Refresh() {
    clear();
    if (folder_.empty()) return;
    QStringList filters = FromUtf8(pattern_).split(';', Qt::SkipEmptyParts);
    for (QString& filter : filters) filter = filter.trimmed();
    if (filters.isEmpty()) filters << "*";
    // Without QDir::CaseSensitive the filters match without regard to case; without QDir::Hidden
    // and QDir::System, dot files, sockets, devices and broken links stay out.
    addItems(QDir(FromUtf8(folder_)).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QStringList FileList::FileNames() const {
    QStringList names;
    for (int row = 0; row < count(); ++row) names << item(row)->text();
    return names;
}

}  // namespace quilmark::gui
