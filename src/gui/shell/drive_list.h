#pragma once

#include <QComboBox>
#include <string>
#include <vector>

namespace quilmark::gui {

// Drive1: the machine's drives, which here are the roots of the mounted volumes, "/" first. Each
// entry shows its root. changed() follows every change of the selected drive, by the user or by
// SelectDrive; SelectDriveQuietly only keeps the box in step with the folder list.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    void SetDrives(const std::vector<std::string>& roots);
    const std::vector<std::string>& Drives() const { return roots_; }

    // The selected drive's root; its entry is what the drive list shows.
    std::string Drive() const;
    void SelectDrive(const std::string& root);
    void SelectDriveQuietly(const std::string& root);

    // The drive whose root holds path: the longest matching root, "/" when none does.
    std::string DriveOf(const std::string& path) const;

signals:
    void changed();

private:
    std::vector<std::string> roots_;
    bool quiet_ = false;
};

}  // namespace quilmark::gui
