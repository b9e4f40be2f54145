#include "tools/form4.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <cerrno>
#include <unistd.h>

#include "archive/palette.h"
#include "shared/file_system.h"
#include "shared/quilmark_error.h"
#include "shell/dialog_parts.h"
#include "shell/display_text.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell/system_look.h"
#include "tools/extract_all.h"
#include "tools/make_new_folder.h"
#include "tools/paced_progress.h"
#include "tools/work_folder.h"

namespace quilmark::gui {

namespace {

// The decorative picture: the built-in colours, 16 by 16.
QPixmap PaletteMosaic(const QSize& size) {
    Palette colours{};
    LoadBuiltinPalette(colours);
    QPixmap picture(size);
    QPainter painter(&picture);
    for (int index = 0; index < static_cast<int>(colours.size()); ++index) {
        const int column = index % 16;
        const int row = index / 16;
        const QRect cell(QPoint(column * size.width() / 16, row * size.height() / 16),
                         QPoint((column + 1) * size.width() / 16 - 1, (row + 1) * size.height() / 16 - 1));
        painter.fillRect(cell, ToQColor(colours[static_cast<std::size_t>(index)]));
    }
    return picture;
}

}  // namespace

Form4::Form4(Module1& module1, MessageSink& messages, ProgressWindow& progress, const std::vector<std::string>& drives,
             QWidget* owner)
    : FolderDialog("Form4", kForm4Caption, QSize(496, 323), owner),
      module1_(module1),
      messages_(messages),
      progress_(progress),
      drives_(drives) {
    Form4Controls& c = controls_;
    c.Drive1 = PlacedAt(new DriveList(this), "Drive1", 14, 7, 141, 21);
    c.Drive1->SetDrives(drives_);
    SetControlBackground(*c.Drive1, LightCyan());
    c.Dir1 = PlacedAt(new FolderList(this), "Dir1", 14, 35, 141, 171);
    SetControlBackground(*c.Dir1, LightGreen());
    c.File1 = PlacedAt(new FileList(this), "File1", 161, 7, 120, 201);
    c.Command2 = PlacedAt(new WrappingButton("Extract All  Files to \"Current Folder\"", this), "Command2", 287, 7, 204, 57);
    c.Picture1 = PlacedAt(new QLabel(this), "Picture1", 287, 70, 204, 120);
    c.Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    c.Picture1->setPixmap(PaletteMosaic(c.Picture1->contentsRect().size()));
    c.Command3 = PlacedAt(new WrappingButton("Cancel", this), "Command3", 287, 196, 197, 43);
    c.Label1 = PlacedAt(new QLabel("Current Folder:", this), "Label1", 14, 224, 148, 15);
    c.Text1 = PlacedAt(new QLineEdit(this), "Text1", 14, 245, 470, 22);
    SetControlBackground(*c.Text1, Light3DColour());
    c.Command1 = PlacedAt(new WrappingButton("Make New Folder", this), "Command1", 14, 280, 169, 36);
    c.Label2 = PlacedAt(new QLabel("New Folder Name:", this), "Label2", 231, 273, 253, 22);
    c.Text2 = PlacedAt(new QLineEdit(this), "Text2", 231, 294, 253, 22);
    for (QWidget* bold : std::initializer_list<QWidget*>{c.Command1, c.Command2, c.Command3, c.Label1}) {
        bold->setFont(DialogFont());
    }
    c.Label2->setFont(DialogFont(false));

    AttachPicker(*c.Drive1, *c.Dir1, *c.File1, messages_);
    FollowFolderChangesIn(*c.Text1);
    connect(c.Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(c.Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(c.Command3, &QPushButton::clicked, this, &Form4::Command3_Click);

    picker().StartAt(StartFolder());
}

Form4::~Form4() = default;

void Form4::ShowOverOwner() {
    if (!loaded_) Form_Load();
    ShowCentredOverOwner();
}

void Form4::Form_Load() {
    loaded_ = true;
    controls_.Text1->setText(FromUtf8(controls_.Dir1->Path()));
}

void Form4::Command1_Click() {
    const std::string workFolder = WorkFolderFromText(ToUtf8(controls_.Text1->text()));
    std::optional<std::string> made;
    try {
        made = MakeNewFolder(workFolder, ToUtf8(controls_.Text2->text()));
    } catch (const FolderCreationError& error) {
        messages_.ShowMessage(FolderCreationFailedMessage(error.ErrorNumber(), error.what()));
        return;
    }
    if (!made) return;
    try {
        picker().SetFolder(*made);
    } catch (const QuilmarkError& error) {
        const int errorNumber = ::access(made->c_str(), R_OK | X_OK) == 0 ? 0 : errno;
        messages_.ShowMessage(FolderCreationFailedMessage(errorNumber, error.what()));
        return;
    }
    picker().Refresh();
    controls_.Text1->setText(FromUtf8(controls_.Dir1->Path()));
}

void Form4::Command2_Click() {
    PacedProgress progress(progress_);
    const ToolReport report = RunExtraction(module1_.Archive, ToUtf8(controls_.Text1->text()),
                                            module1_.Program.AppFolder, progress, drives_);
    messages_.ShowMessage(report.Message);
    if (report.Outcome == ToolOutcome::Refused) return;
    picker().Refresh();
    CloseDialog();
}

void Form4::Command3_Click() { CloseDialog(); }

void Form4::CloseDialog() {
    hide();
    emit dialogClosed();
}

}  // namespace quilmark::gui
