/*
 * Keeps a combo box and roots_ in step, so that a row number is also an index into roots_. Changes
 * made while quiet_ is set do not reach changed().
 */
#include "shell/drive_list.h"

#include "shell/display_text.h"

namespace quilmark::gui {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!quiet_) emit changed();
    });
}

void DriveList::SetDrives(const std::vector<std::string>& roots) {
    // clear() and the first addItem() both move the current index, which would otherwise announce
    // drives nobody picked.
    quiet_ = true;
    clear();
    roots_ = roots;
    for (const std::string& root : roots_) addItem(FromUtf8(root));
    quiet_ = false;
}

std::string DriveList::Drive() const {
    const int index = currentIndex();
    return index < 0 ? std::string() : roots_[static_cast<std::size_t>(index)];
}

void DriveList::SelectDrive(const std::string& root) {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i] == root) setCurrentIndex(static_cast<int>(i));
    }
}

void DriveList::SelectDriveQuietly(const std::string& root) {
    quiet_ = true;
    SelectDrive(root);
    quiet_ = false;
}

// With roots "/", "/media" and "/media/usb", the path "/media/usb/a" gives "/media/usb", while
// "/mediafiles" gives "/", because the added slash keeps partial names from matching.
std::string DriveList::DriveOf(const std::string& path) const {
    std::string best = "/";
    for (const std::string& root : roots_) {
        const bool holds = root == "/" || path == root || path.rfind(root + "/", 0) == 0;
        if (holds && root.size() > best.size()) best = root;
    }
    return best;
}

}  // namespace quilmark::gui
