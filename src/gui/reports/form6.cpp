/*
 * Lets the user pick a list file by drive, folder and name, and compares the open archive's
 * directory with it. The picker of the base class ties the three lists together. Clicking a file
 * copies its name into Text1, and Command1_Click builds the path from the file list's folder and
 * Text1, so a typed name works as well as a clicked one. Both buttons end in CloseDialog.
 */
#include "reports/form6.h"

#include <QLabel>
#include <QLineEdit>

#include "reports/compare_with_list.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"
#include "shell/dialog_parts.h"
#include "shell/display_text.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell/system_look.h"

namespace quilmark::gui {

Form6::Form6(Module1& module1, MessageSink& messages, const std::vector<std::string>& drives, QWidget* owner)
    : FolderDialog("Form6", kForm6Caption, QSize(322, 252), owner), module1_(module1), messages_(messages) {
    Form6Controls& c = controls_;
    c.Label1 = PlacedAt(new QLabel("Compare current Panzer2.dat content with shiplist.", this), "Label1", 7, 0, 309, 22);
    c.Drive1 = PlacedAt(new DriveList(this), "Drive1", 7, 21, 162, 21);
    c.Drive1->SetDrives(drives);
    SetControlBackground(*c.Drive1, LightCyan());
    c.Text1 = PlacedAt(new QLineEdit(this), "Text1", 175, 21, 141, 22);
    SetControlBackground(*c.Text1, MenuColour());
    c.Dir1 = PlacedAt(new FolderList(this), "Dir1", 7, 49, 162, 156);
    SetControlBackground(*c.Dir1, LightGreen());
    c.File1 = PlacedAt(new FileList(this), "File1", 175, 45, 141, 162);
    SetControlBackground(*c.File1, LightGreen());
    c.Command1 = PlacedAt(new WrappingButton("Read shiplist and compare", this), "Command1", 7, 217, 162, 29);
    c.Command2 = PlacedAt(new WrappingButton("Cancel", this), "Command2", 175, 217, 141, 29);

    // The three lists must exist before they are tied together, and be tied before the picker is
    // given its start folder below.
    AttachPicker(*c.Drive1, *c.Dir1, *c.File1, messages_);
    connect(c.File1, &QListWidget::itemClicked, this, &Form6::File1_Click);
    connect(c.Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(c.Command2, &QPushButton::clicked, this, &Form6::Command2_Click);

    // No Load of its own: the lists start at the working folder, where shplist.txt is saved.
    picker().StartAt(StartFolder());
}

Form6::~Form6() = default;

void Form6::ShowOverOwner() {
    // Set on each showing, before the dialog appears.
    controls_.File1->SetPattern("*.txt");
    ShowCentredOverOwner();
}

void Form6::File1_Click() {
    // The list may have no current item, and then Text1 keeps its text.
    if (const QListWidgetItem* item = controls_.File1->currentItem(); item != nullptr) {
        controls_.Text1->setText(item->text());
    }
}

void Form6::Command1_Click() {
    // The folder /games and the text "shplist.txt" give /games/shplist.txt. The selection in the
    // list plays no part here.
    const std::string listPath =
        WithTrailingSeparator(controls_.File1->Folder()) + TrimBlanks(ToUtf8(controls_.Text1->text()));
    try {
        CompareWithList(module1_.Archive.DatDirectory, listPath, ComparisonReportPath());
    } catch (const QuilmarkError& error) {
        // The dialog closes first, so the message does not appear on top of it. A comparison that
        // succeeds closes it without a message.
        CloseDialog();
        messages_.ShowMessage(error.what());
        return;
    }
    CloseDialog();
}

void Form6::Command2_Click() { CloseDialog(); }

void Form6::CloseDialog() {
    // Emitted before hiding, so slots connected directly run while the dialog is still visible.
    emit dialogClosed();
    hide();
}

}  // namespace quilmark::gui
