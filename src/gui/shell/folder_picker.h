#pragma once

#include <QObject>
#include <map>
#include <string>

#include "shared/message_sink.h"

namespace quilmark::gui {

class DriveList;
class FileList;
class FolderList;

// The chain of Drive1, Dir1 and File1 that every folder dialog uses: picking a drive moves the
// folder list there, and the file list always shows the folder list's current folder.
//
// Dialogs that add to the two change events connect to driveChanged() and folderChanged(), which
// come after the picker's own handling; Refresh() lists both again.
class FolderPicker : public QObject {
    Q_OBJECT

public:
    // Stands in for drive C and its root, where a drive that does not answer falls back to.
    static constexpr const char* kFallbackDrive = "/";

    FolderPicker(DriveList& drive1, FolderList& dir1, FileList& file1, MessageSink& messages, QObject* parent = nullptr);

    DriveList& Drive1() const { return drive1_; }
    FolderList& Dir1() const { return dir1_; }
    FileList& File1() const { return file1_; }

    // Sets Dir1's current folder (a program setting it); throws QuilmarkError like FolderList.
    void SetFolder(const std::string& path);
    // Where a dialog's lists start: folder, or the fallback drive's root when folder cannot be listed.
    void StartAt(const std::string& folder);
    void Refresh();

signals:
    void driveChanged();
    void folderChanged();

private:
    void Drive1_Change();
    void Dir1_Change();
    void EnterChosenFolder(const std::string& path);
    void EnterDrive(const std::string& drive);

    DriveList& drive1_;
    FolderList& dir1_;
    FileList& file1_;
    MessageSink& messages_;
    std::map<std::string, std::string> lastFolderOnDrive_;
    bool handlingDriveError_ = false;
};

// The message for a drive that cannot be read; driveEntry is the drive list's entry. Its line
// breaks are a line feed followed by a carriage return.
std::string DriveErrorMessage(const std::string& driveEntry);

}  // namespace quilmark::gui
