#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include "shared/message_sink.h"

class QLineEdit;

namespace quilmark::gui {

// The lists every such dialog holds, and the picker that chains them.
class DriveList;
class FileList;
class FolderList;
class FolderPicker;

// What the open, extraction, building and comparison dialogs share: a window of fixed size with a
// title bar but no close button, centred over the main window, around a drive, folder and file
// list. Each is created once and afterwards only shown and hidden, so it keeps its fields. A close
// request from the window system counts as its "Cancel".
class FolderDialog : public QWidget {
    Q_OBJECT

public:
    FolderPicker& picker() const { return *picker_; }

signals:
    // The dialog went; the main window is to be usable again.
    void dialogClosed();

protected:
    // owner: the main window, whose icon the dialog takes and which it is centred over.
    FolderDialog(const char* name, const QString& caption, QSize size, QWidget* owner);

    // Chains the dialog's three lists once they are made.
    void AttachPicker(DriveList& drive1, FolderList& dir1, FileList& file1, MessageSink& messages);

    // The extraction and building dialogs' addition to the picker: after a change of folder the
    // folder field shows it, and after either change both lists are read again.
    void FollowFolderChangesIn(QLineEdit& folderField);

    // Centres the dialog over the main window, keeps it above it on screen, and shows it.
    void ShowCentredOverOwner();

    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* owner_;
    FolderPicker* picker_ = nullptr;
};

}  // namespace quilmark::gui
