#pragma once

#include <QDialog>

#include "shell/user_choices.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilmark::gui {

struct ImportPicturesDialogControls {
    QLineEdit* Manifest = nullptr;
    QPushButton* BrowseManifest = nullptr;
    QLineEdit* Output = nullptr;
    QPushButton* BrowseOutput = nullptr;
    QRadioButton* Exact = nullptr;
    QRadioButton* Nearest = nullptr;
    QRadioButton* Dither = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};

inline constexpr const char* kImportDialogCaption = "Import pictures into a sprite entry";

// What the import is to read and write and how colours the palette lacks are matched. OK is there
// only with both files named. The Browse buttons ask through the choices it is given.
class ImportPicturesDialog : public QDialog {
    Q_OBJECT

public:
    ImportPicturesDialog(UserChoices& choices, const ImportChoice& last, QWidget* parent);

    ImportChoice Choice() const;
    const ImportPicturesDialogControls& controls() const { return controls_; }

public slots:
    void BrowseManifest_Click();
    void BrowseOutput_Click();

private:
    void updateActions();

    UserChoices& choices_;
    ImportPicturesDialogControls controls_;
};

// Where the import of a manifest writes unless the user says otherwise: beside it, its stem in
// capitals with ".SHP" (TANK.json gives TANK.SHP).
std::string SuggestedImportOutput(const std::string& manifestPath);

}  // namespace quilmark::gui
