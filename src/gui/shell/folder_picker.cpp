#include "shell/folder_picker.h"

#include <QTimer>

#include "shared/quilmark_error.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"

namespace quilmark::gui {

std::string DriveErrorMessage(const std::string& driveEntry) {
    return "You are trying to access a Drive that isn't responding.\n\rDrive in error: >" + driveEntry +
           "<\n\rCheck that the Drive is working properly, and has a Diskette or CD-ROM inserted. Then try again.";
}

FolderPicker::FolderPicker(DriveList& drive1, FolderList& dir1, FileList& file1, MessageSink& messages, QObject* parent)
    : QObject(parent), drive1_(drive1), dir1_(dir1), file1_(file1), messages_(messages) {
    connect(&drive1_, &DriveList::changed, this, &FolderPicker::Drive1_Change);
    connect(&dir1_, &FolderList::changed, this, &FolderPicker::Dir1_Change);
    connect(&dir1_, &FolderList::folderChosen, this, &FolderPicker::EnterChosenFolder);
}

void FolderPicker::SetFolder(const std::string& path) { dir1_.SetPath(path); }

void FolderPicker::StartAt(const std::string& folder) {
    for (const std::string& start : {folder, std::string(kFallbackDrive)}) {
        try {
            dir1_.SetPath(start);
            return;
        } catch (const QuilmarkError&) {
            // The folder is gone; the root stands in.
        }
    }
}

void FolderPicker::Refresh() {
    dir1_.Refresh();
    file1_.Refresh();
}

// Each drive keeps the folder last shown on it, as a drive's current folder; the first visit
// goes to its root.
void FolderPicker::EnterDrive(const std::string& drive) {
    const auto last = lastFolderOnDrive_.find(drive);
    if (last != lastFolderOnDrive_.end()) {
        try {
            dir1_.SetPath(last->second);
            return;
        } catch (const QuilmarkError&) {
            // That folder is gone; the drive's root decides whether the drive answers.
        }
    }
    dir1_.SetPath(drive);
}

void FolderPicker::Drive1_Change() {
    const std::string drive = drive1_.Drive();
    try {
        EnterDrive(drive);
    } catch (const QuilmarkError&) {
        // The fallback drive itself failing gets no second fallback and no second message.
        if (!handlingDriveError_) {
            handlingDriveError_ = true;
            messages_.ShowMessage(DriveErrorMessage(drive1_.currentText().toStdString()));
            drive1_.SelectDrive(kFallbackDrive);
            try {
                dir1_.SetPath(kFallbackDrive);
            } catch (const QuilmarkError&) {
            }
            handlingDriveError_ = false;
        }
    }
    emit driveChanged();
}

void FolderPicker::Dir1_Change() {
    const std::string& path = dir1_.Path();
    file1_.SetFolder(path);
    const std::string drive = drive1_.DriveOf(path);
    lastFolderOnDrive_[drive] = path;
    drive1_.SelectDriveQuietly(drive);
    emit folderChanged();
}

void FolderPicker::EnterChosenFolder(const std::string& path) {
    try {
        dir1_.SetPath(path);
    } catch (const QuilmarkError& error) {
        // The line the user chose is highlighted; the list goes back to showing the folder in use,
        // once the gesture that chose it is over (its last release would select again).
        QTimer::singleShot(0, this, [this] { dir1_.Refresh(); });
        messages_.ShowMessage(error.what());
    }
}

}  // namespace quilmark::gui
