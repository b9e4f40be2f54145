/*
 * Asks for a manifest, an output file and a way of matching colours, and gives the answers back as
 * one ImportChoice. The constructor fills the controls from the previous choice and connects both
 * file fields to updateActions, which keeps the Import button disabled while either is blank. The
 * Browse slots write into the same fields, so a chosen path passes the same check as a typed one.
 * Choice() reads the controls as they stand; the dialog itself does not open the named files.
 */
#include "convert/import_pictures_dialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shared/file_system.h"
#include "shell/display_text.h"
#include "tools/replacing_file.h"

namespace quilmark::gui {

namespace {

// Hands back the row for the layout and, through the two reference parameters, the field and
// button in it. The button's object name is derived from the field's: "Manifest" gives
// "BrowseManifest".
QWidget* FileRow(QLineEdit*& field, QPushButton*& browse, const char* name, QWidget* parent) {
    auto* row = new QWidget(parent);
    field = new QLineEdit(row);
    field->setObjectName(name);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(48, 'M')));
    browse = new QPushButton("Browse...", row);
    browse->setObjectName(QString("Browse") + name);
    // Keeps Enter in a text field from opening a file chooser.
    browse->setAutoDefault(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(browse);
    return row;
}

QRadioButton* Mode(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The folder a chooser starts in: that of the file named so far, else the home folder.
std::string StartFolderFor(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder.empty() ? HomeFolder() : folder;
}

}  // namespace

// Only the last point is cut at, and only the name is put in capitals: art/tank.v2.json gives
// art/TANK.V2.SHP, and a name without a point is taken whole. No separator is added here, so the
// folder text has to bring its own.
std::string SuggestedImportOutput(const std::string& manifestPath) {
    const std::string name = LastPathPart(manifestPath);
    const std::size_t point = name.rfind('.');
    // The detour through QString makes letters outside ASCII capitals as well.
    return FolderOf(manifestPath) + ToUtf8(FromUtf8(point == std::string::npos ? name : name.substr(0, point)).toUpper()) +
           ".SHP";
}

ImportPicturesDialog::ImportPicturesDialog(UserChoices& choices, const ImportChoice& last, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      choices_(choices) {
    setObjectName("ImportPicturesDialog");
    setWindowTitle(kImportDialogCaption);

    auto* files = new QFormLayout;
    files->addRow("Manifest:", FileRow(controls_.Manifest, controls_.BrowseManifest, "Manifest", this));
    files->addRow("Sprite entry file to write:", FileRow(controls_.Output, controls_.BrowseOutput, "Output", this));

    auto* modes = new QGroupBox("Colours that the palette lacks", this);
    // The three share the group box as parent, which makes them exclude one another.
    controls_.Exact = Mode("Refuse the picture (exact)", "Exact", modes);
    controls_.Nearest = Mode("Take the nearest palette colour (nearest)", "Nearest", modes);
    controls_.Dither = Mode("Take the nearest colour and spread the difference (dither)", "Dither", modes);
    auto* modeLayout = new QVBoxLayout(modes);
    for (QRadioButton* mode : {controls_.Exact, controls_.Nearest, controls_.Dither}) modeLayout->addWidget(mode);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    controls_.Ok = buttons->button(QDialogButtonBox::Ok);
    // Only the caption changes; the button keeps its accept role, so it still triggers the box's
    // accepted signal.
    controls_.Ok->setText("Import");
    controls_.Cancel = buttons->button(QDialogButtonBox::Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(modes);
    layout->addWidget(buttons);

    // The fields are filled before textChanged is connected, so these calls do not reach
    // updateActions.
    controls_.Manifest->setText(FromUtf8(last.Manifest));
    controls_.Output->setText(FromUtf8(last.Output));
    switch (last.Matching) {
        case ColourMatching::Exact: controls_.Exact->setChecked(true); break;
        case ColourMatching::Nearest: controls_.Nearest->setChecked(true); break;
        case ColourMatching::Dither: controls_.Dither->setChecked(true); break;
    }

    connect(controls_.BrowseManifest, &QPushButton::clicked, this, &ImportPicturesDialog::BrowseManifest_Click);
    connect(controls_.BrowseOutput, &QPushButton::clicked, this, &ImportPicturesDialog::BrowseOutput_Click);
    connect(controls_.Manifest, &QLineEdit::textChanged, this, &ImportPicturesDialog::updateActions);
    connect(controls_.Output, &QLineEdit::textChanged, this, &ImportPicturesDialog::updateActions);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sets the Import button's first state, which no signal has done so far.
    updateActions();
}

ImportChoice ImportPicturesDialog::Choice() const {
    // Exact holds unless another button is checked; as the buttons are exclusive, at most one of
    // the tests below applies.
    ColourMatching matching = ColourMatching::Exact;
    if (controls_.Nearest->isChecked()) matching = ColourMatching::Nearest;
    if (controls_.Dither->isChecked()) matching = ColourMatching::Dither;
    return {ToUtf8(controls_.Manifest->text()), ToUtf8(controls_.Output->text()), matching};
}

void ImportPicturesDialog::BrowseManifest_Click() {
    const std::optional<std::string> manifest =
        choices_.ChooseManifestToOpen("Manifest to import", StartFolderFor(ToUtf8(controls_.Manifest->text())));
    // A cancelled chooser leaves both fields as they were.
    if (!manifest) return;
    controls_.Manifest->setText(FromUtf8(*manifest));
    // Only an empty output field gets the suggestion. A path already there stays, even when a
    // different manifest is picked.
    if (controls_.Output->text().isEmpty()) controls_.Output->setText(FromUtf8(SuggestedImportOutput(*manifest)));
}

void ImportPicturesDialog::BrowseOutput_Click() {
    // The chooser starts from the path in the field; one is derived from the manifest only when
    // the field is empty.
    const std::string current = ToUtf8(controls_.Output->text());
    const std::optional<std::string> output = choices_.ChooseSpriteFileToSave(
        "Sprite entry file to write", current.empty() ? SuggestedImportOutput(ToUtf8(controls_.Manifest->text())) : current);
    if (output) controls_.Output->setText(FromUtf8(*output));
}

void ImportPicturesDialog::updateActions() {
    // Blanks alone do not count as a file name. The trimming serves this test only: Choice()
    // returns the text as typed.
    controls_.Ok->setEnabled(!controls_.Manifest->text().trimmed().isEmpty() && !controls_.Output->text().trimmed().isEmpty());
}

}  // namespace quilmark::gui
