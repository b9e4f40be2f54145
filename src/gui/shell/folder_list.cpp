/*
 * Shows one folder as a tree of its ancestors, itself and its sub-folders, with the full path and
 * the depth stored on each line. SetPath normalises and checks a path, stores it, fills the list
 * and then announces a change. Activating a line only emits folderChosen with that line's path;
 * path_ stays the same until someone calls SetPath.
 */
#include "shell/folder_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <cerrno>
#include <unistd.h>

#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "shell/display_text.h"

namespace quilmark::gui {

namespace {

// One above kFolderPathRole, so that a line's depth and path do not overwrite each other.
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 10;

// Indents each line by its depth in the tree.
class DepthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Moves only the left edge, so a line of depth 3 starts 30 pixels further in and keeps its
    // right edge. sizeHint adds the same amount to the width.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + kIndentPixels * index.data(kDepthRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + kIndentPixels * index.data(kDepthRole).toInt(), size.height()};
    }
};

// Makes the path absolute and removes "." and "..", doubled and trailing slashes, so
// "/usr//share/" becomes "/usr/share". SetPath can then compare paths as plain strings.
std::string Normalised(const std::string& path) {
    return ToUtf8(QDir::cleanPath(QFileInfo(FromUtf8(path)).absoluteFilePath()));
}

// Listing a folder needs read permission and reaching what is in it needs search permission, so
// both are asked for.
void CheckReadableFolder(const std::string& path) {
    if (!QFileInfo(FromUtf8(path)).isDir()) throw QuilmarkError(NotAFolderMessage(path));
    if (::access(QFile::encodeName(FromUtf8(path)).constData(), R_OK | X_OK) != 0) {
        throw QuilmarkError(ShownName(path) + ": cannot read the folder: " + SystemErrorText(errno));
    }
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new DepthDelegate(this));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        emit folderChosen(ToUtf8(item->data(kFolderPathRole).toString()));
    });
}

void FolderList::SetPath(const std::string& path) {
    const std::string wanted = Normalised(path);
    // Checked before anything is changed: a throw leaves path_ and the lines as they were.
    CheckReadableFolder(wanted);
    const bool differs = wanted != path_;
    path_ = wanted;
    Fill();
    // Sent after path_ and the lines are up to date, since listeners read Path(). Setting the same
    // folder again lists it anew but sends nothing.
    if (differs) emit changed();
}

void FolderList::Refresh() {
    if (!path_.empty()) Fill();
}

std::vector<std::string> FolderList::LinePaths() const {
    std::vector<std::string> paths;
    for (int row = 0; row < count(); ++row) paths.push_back(ToUtf8(item(row)->data(kFolderPathRole).toString()));
    return paths;
}

// For "/usr/share" the lines are "/" at depth 0, "usr" at 1, "share" at 2, and the sub-folders of
// "share" at 3. For "/" the split gives no parts, so the root line stands alone above its
// sub-folders at depth 1.
void FolderList::Fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto add = [this](const QIcon& icon, const QString& name, const QString& fullPath, int depth) {
        auto* line = new QListWidgetItem(icon, name, this);
        line->setData(kFolderPathRole, fullPath);
        line->setData(kDepthRole, depth);
        return line;
    };

    const QString current = FromUtf8(path_);
    const QStringList parts = current.split('/', Qt::SkipEmptyParts);
    add(open, "/", "/", 0);
    QString ancestor;
    for (int i = 0; i < parts.size(); ++i) {
        ancestor += "/" + parts[i];
        add(open, parts[i], ancestor, i + 1);
    }
    // The last line is the current folder only until the sub-folders are added, so the selection
    // has to be made here.
    setCurrentRow(count() - 1, QItemSelectionModel::ClearAndSelect);

    const QFileInfoList subFolders =
        QDir(current).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subFolders) add(closed, sub.fileName(), sub.absoluteFilePath(), parts.size() + 1);
}

}  // namespace quilmark::gui
