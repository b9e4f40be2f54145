#include "tools/form5.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "shell/dialog_parts.h"
#include "shell/display_text.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell/system_look.h"
#include "tools/build_dat.h"
#include "tools/paced_progress.h"

namespace quilmark::gui {

Form5::Form5(Module1& module1, MessageSink& messages, ProgressWindow& progress, const std::vector<std::string>& drives,
             QWidget* owner)
    : FolderDialog("Form5", kForm5Caption, QSize(343, 492), owner),
      module1_(module1),
      messages_(messages),
      progress_(progress),
      drives_(drives),
      newDatName_(kPanzerDatName) {
    Form5Controls& c = controls_;
    c.Label2 = PlacedAt(new QLabel(this), "Label2", 8, 8, 329, 129);
    c.Label2->setFont(DialogFont(true, 12));
    c.Label2->setWordWrap(true);
    c.Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.Drive1 = PlacedAt(new DriveList(this), "Drive1", 7, 143, 162, 21);
    c.Drive1->SetDrives(drives_);
    SetControlBackground(*c.Drive1, LightCyan());
    c.Dir1 = PlacedAt(new FolderList(this), "Dir1", 7, 178, 162, 216);
    SetControlBackground(*c.Dir1, LightGreen());
    c.Frame1 = PlacedAt(new QGroupBox("Select DAT file type", this), "Frame1", 176, 144, 161, 65);
    StyleAsFrame(*c.Frame1);
    c.Option1 = PlacedAt(new QRadioButton("PANZER2.DAT", c.Frame1), "Option1", 8, 16, 145, 17);
    c.Option2 = PlacedAt(new QRadioButton("MODGEN.DAT", c.Frame1), "Option2", 8, 40, 145, 17);
    c.Option1->setChecked(true);
    c.File1 = PlacedAt(new FileList(this), "File1", 175, 215, 162, 175);
    SetControlBackground(*c.File1, Light3DColour());
    c.Label1 = PlacedAt(new QLabel("Current Folder", this), "Label1", 7, 402, 316, 15);
    c.Text1 = PlacedAt(new QLineEdit(this), "Text1", 7, 423, 330, 22);
    SetControlBackground(*c.Text1, Light3DColour());
    c.Command1 = PlacedAt(new WrappingButton("Make Panzer2.dat", this), "Command1", 7, 451, 162, 36);
    c.Command2 = PlacedAt(new WrappingButton("Cancel", this), "Command2", 175, 451, 162, 36);
    for (QWidget* bold : std::initializer_list<QWidget*>{c.Command1, c.Command2, c.Label1}) bold->setFont(DialogFont());

    AttachPicker(*c.Drive1, *c.Dir1, *c.File1, messages_);
    FollowFolderChangesIn(*c.Text1);
    connect(c.Option1, &QRadioButton::clicked, this, &Form5::Option1_Click);
    connect(c.Option2, &QRadioButton::clicked, this, &Form5::Option2_Click);
    connect(c.Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(c.Command2, &QPushButton::clicked, this, &Form5::Command2_Click);

    picker().StartAt(StartFolder());
}

Form5::~Form5() = default;

void Form5::ShowOverOwner() {
    if (!loaded_) Form_Load();
    // The folder may have changed on disk since the last showing (an archive built into it).
    picker().Refresh();
    ShowCentredOverOwner();
}

void Form5::Form_Load() {
    loaded_ = true;
    controls_.Text1->setText(FromUtf8(controls_.Dir1->Path()));
    controls_.Label2->setText(ForDisplay(kForm5Warning));
}

void Form5::ChooseKind(const char* datName) {
    newDatName_ = datName;
    controls_.Command1->setText(FromUtf8(newDatName_));
}

void Form5::Option1_Click() { ChooseKind(kPanzerDatName); }
void Form5::Option2_Click() { ChooseKind(kModgenDatName); }

void Form5::Command1_Click() {
    PacedProgress progress(progress_);
    const ToolReport report =
        RunBuild(ToUtf8(controls_.Text1->text()), newDatName_, module1_.Program.AppFolder, progress, drives_);
    if (report.Outcome == ToolOutcome::Refused) {
        messages_.ShowMessage(report.Message);
        return;
    }
    picker().Refresh();
    CloseDialog();
    messages_.ShowMessage(report.Message);
}

void Form5::Command2_Click() { CloseDialog(); }

void Form5::CloseDialog() {
    emit dialogClosed();
    hide();
}

}  // namespace quilmark::gui
