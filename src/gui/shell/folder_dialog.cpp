/*
 * Builds the fixed-size window around a folder picker and handles its showing and closing. A
 * derived dialog makes its lists, calls AttachPicker, and only then may call FollowFolderChangesIn
 * or picker(), since both use picker_. The owner is kept as a plain pointer and is not the Qt
 * parent.
 */
#include "shell/folder_dialog.h"

#include <QCloseEvent>
#include <QLineEdit>

#include "shell/display_text.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell/owned_window.h"
#include "shell/system_look.h"

namespace quilmark::gui {

FolderDialog::FolderDialog(const char* name, const QString& caption, QSize size, QWidget* owner)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner) {
    setObjectName(name);
    setFont(WindowFont());
    setWindowTitle(caption);
    setFixedSize(size);
    if (owner_ != nullptr) setWindowIcon(owner_->windowIcon());
}

void FolderDialog::AttachPicker(DriveList& drive1, FolderList& dir1, FileList& file1, MessageSink& messages) {
    picker_ = new FolderPicker(drive1, dir1, file1, messages, this);
}

// The field is captured by reference, so it must live as long as the connection. Refresh() lists
// again without emitting changed(), so it cannot call this handler in a loop.
void FolderDialog::FollowFolderChangesIn(QLineEdit& folderField) {
    connect(picker_, &FolderPicker::folderChanged, this, [this, &folderField] {
        folderField.setText(FromUtf8(picker_->Dir1().Path()));
        picker_->Refresh();
    });
    connect(picker_, &FolderPicker::driveChanged, this, [this] { picker_->Refresh(); });
}

void FolderDialog::ShowCentredOverOwner() {
    if (owner_ != nullptr) {
        CentreOverOwner(*this, *owner_);
        StayAboveOwner(*this, *owner_);
    }
    show();
    raise();
    activateWindow();
}

void FolderDialog::closeEvent(QCloseEvent* event) {
    // A close request to a dialog already hidden announces nothing.
    if (isVisible()) emit dialogClosed();
    event->accept();
}

}  // namespace quilmark::gui
