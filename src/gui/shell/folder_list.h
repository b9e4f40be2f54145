#pragma once

#include <QListWidget>
#include <string>
#include <vector>

namespace quilmark::gui {

// Dir1: the current folder's ancestors from the root down, the folder itself, and its
// sub-folders (hidden ones, whose names start with ".", left out), indented like a tree. A
// double-click or Enter on a line asks for that folder through folderChosen(); the picker then
// sets it. changed() follows every change of the current folder.
class FolderList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kFolderPathRole = Qt::UserRole;

    explicit FolderList(QWidget* parent = nullptr);

    // Full path without a trailing separator ("/" for the root); empty before the first SetPath.
    const std::string& Path() const { return path_; }
    // Makes path current and lists it. Throws QuilmarkError naming the folder when it is no
    // folder or cannot be read; the list then stays as it was.
    void SetPath(const std::string& path);
    // Lists the current folder again, for changes made on disk.
    void Refresh();

    // The full path of each line, top to bottom.
    std::vector<std::string> LinePaths() const;

signals:
    void changed();
    void folderChosen(const std::string& path);

private:
    void Fill();

    std::string path_;
};

}  // namespace quilmark::gui
