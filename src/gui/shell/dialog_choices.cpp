/*
 * Puts the program's questions to the user through modal Qt dialogs. Each dialog gets the
 * currently active window as its parent, so it opens over whichever window asked. Texts are
 * converted to Qt's strings on the way in and paths back on the way out. A cancelled dialog
 * becomes an empty result: no value, an empty list, or false for Confirm.
 */
#include "shell/dialog_choices.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "convert/import_pictures_dialog.h"
#include "shell/display_text.h"
#include "shell/message_box_sink.h"
#include "shell/system_look.h"

namespace quilmark::gui {

namespace {

// Qt's file dialogs return an empty string when cancelled, so an empty path means that nothing was
// chosen.
std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return ToUtf8(path);
}

}  // namespace

std::vector<std::string> DialogChoices::ChooseFilesToOpen(const std::string& caption, const std::string& startFolder) {
    std::vector<std::string> files;
    // Cancelling gives an empty list, so the loop does not run and the caller gets no files.
    for (const QString& file :
         QFileDialog::getOpenFileNames(QApplication::activeWindow(), FromUtf8(caption), FromUtf8(startFolder))) {
        files.push_back(ToUtf8(file));
    }
    return files;
}

std::optional<std::string> DialogChoices::ChooseArchiveToOpen(const std::string& caption, const std::string& startFolder) {
    // The usual spellings of the suffix are listed because some systems match file names by case;
    // any other spelling is found under "All files".
    return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), FromUtf8(caption), FromUtf8(startFolder),
                                               "DAT archives (*.dat *.DAT *.Dat);;All files (*)"));
}

std::optional<std::string> DialogChoices::ChooseFileToSave(const std::string& caption, const std::string& suggestedPath) {
    // The suggestion is a whole path: its folder is where the dialog opens and its last part is
    // the name filled in. Qt's dialog itself asks before an existing file is chosen.
    return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), FromUtf8(caption), FromUtf8(suggestedPath),
                                               "Text files (*.txt);;All files (*)"));
}

std::optional<std::string> DialogChoices::ChoosePngToSave(const std::string& caption, const std::string& suggestedPath) {
    // The path is passed on as the dialog returns it; no suffix is added here.
    return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), FromUtf8(caption), FromUtf8(suggestedPath),
                                               "PNG pictures (*.png);;All files (*)"));
}

std::optional<std::string> DialogChoices::ChooseFolder(const std::string& caption, const std::string& startFolder) {
    return Chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), FromUtf8(caption), FromUtf8(startFolder)));
}

std::optional<ColourValue> DialogChoices::ChooseColour(const std::string& caption, ColourValue current) {
    const QColor chosen = QColorDialog::getColor(ToQColor(current), QApplication::activeWindow(), FromUtf8(caption));
    // Cancelling gives an invalid colour, which differs from black, so black can still be chosen.
    if (!chosen.isValid()) return std::nullopt;
    return MakeColour(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<std::string> DialogChoices::ChooseManifestToOpen(const std::string& caption, const std::string& startFolder) {
    return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), FromUtf8(caption), FromUtf8(startFolder),
                                               "Manifests (*.json);;All files (*)"));
}

std::optional<std::string> DialogChoices::ChooseSpriteFileToSave(const std::string& caption,
                                                                 const std::string& suggestedPath) {
    return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), FromUtf8(caption), FromUtf8(suggestedPath),
                                               "Sprite entries (*.shp *.SHP);;All files (*)"));
}

std::optional<ImportChoice> DialogChoices::ChooseImportOptions(const ImportChoice& last) {
    ImportPicturesDialog dialog(*this, last, QApplication::activeWindow());
    // Any way out but accepting, such as Escape, gives no value, and the caller's last choice is
    // left as it was.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

bool DialogChoices::Confirm(const std::string& question) {
    QMessageBox box(QMessageBox::Question, kMessageTitle, ForDisplay(question), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Without this Qt guesses the format, and a name in the question that looks like markup would
    // be shown as such.
    box.setTextFormat(Qt::PlainText);
    // Removing is what cannot be undone, so a stray Enter keeps the entry.
    box.setDefaultButton(QMessageBox::No);
    // Only Yes gives true; Escape and closing the box count as No.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace quilmark::gui
