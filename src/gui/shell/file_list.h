#pragma once

#include <QListWidget>
#include <QStringList>
#include <string>

namespace quilmark::gui {

// File1: the files of one folder whose names match the pattern, without regard to letter case,
// sorted by name. Hidden files (names starting with ".") and other non-files are left out. The
// pattern is one or more wildcards separated by ";"; an empty pattern shows every file.
class FileList : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    const std::string& Folder() const { return folder_; }
    // A folder that cannot be read shows no files.
    void SetFolder(const std::string& folder);

    const std::string& Pattern() const { return pattern_; }
    void SetPattern(const std::string& pattern);

    void Refresh();
    QStringList FileNames() const;

private:
    std::string folder_;
    std::string pattern_;
};

}  // namespace quilmark::gui
