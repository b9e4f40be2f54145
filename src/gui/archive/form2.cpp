/*
 * Builds the open dialog and runs its archive reads through one sequence. The option buttons set
 * the file name in the shared archive state, and the read button's caption and the file list's
 * pattern are taken from there. The read button joins that name to the file list's folder, while
 * the command line and ReadArchiveFile bring a path of their own. All three end in ReadArchive,
 * which announces the read, opens the archive, hands over the list lines if that worked, and
 * closes the dialog.
 */
#include "archive/form2.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <exception>
#include <new>

#include "archive/archive_path.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/shown_text.h"
#include "shell/display_text.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell/system_look.h"

namespace quilmark::gui {

namespace {

// Returns the pointer in its own type, so a control can be created, placed and stored in one
// expression.
template <typename Control>
Control* Placed(Control* control, const char* name, const QRect& place) {
    control->setObjectName(name);
    control->setGeometry(place);
    return control;
}

}  // namespace

Form2::Form2(Module1& module1, MessageSink& messages, const ScreenUnits& units, const std::vector<std::string>& drives,
             QWidget* owner)
    : FolderDialog("Form2", kForm2Caption, QSize(units.ToPixelsX(4680), units.ToPixelsY(4185)), owner),
      module1_(module1),
      messages_(messages) {
    Form2Controls& c = controls_;
    c.Drive1 = Placed(new DriveList(this), "Drive1", units.ToPixels(120, 120, 2175, 315));
    c.Drive1->setToolTip("Click to change drive.");
    c.Drive1->SetDrives(drives);
    SetControlBackground(*c.Drive1, LightCyan());

    c.Dir1 = Placed(new FolderList(this), "Dir1", units.ToPixels(120, 480, 2175, 3015));
    c.Dir1->setToolTip("Doublewclick to change directory.");
    SetControlBackground(*c.Dir1, LightGreen());

    c.Frame1 = Placed(new QGroupBox("Select DAT-file", this), "Frame1", units.ToPixels(2400, 120, 2175, 975));
    StyleAsFrame(*c.Frame1);
    // Both buttons are children of the frame: their positions count from its corner, and as
    // siblings they exclude each other.
    c.Option1 = Placed(new QRadioButton("Panzer2.dat", c.Frame1), "Option1", units.ToPixels(120, 240, 1455, 255));
    c.Option2 = Placed(new QRadioButton("Modgen.dat", c.Frame1), "Option2", units.ToPixels(120, 600, 1455, 255));
    c.Option1->setChecked(true);

    c.File1 = Placed(new FileList(this), "File1", units.ToPixels(2400, 1260, 2175, 2235));
    c.File1->setToolTip("If you can see the file Panzer2.dat here, you have found the right directory.");
    SetControlBackground(*c.File1, MenuColour());

    c.Command1 = Placed(new QPushButton("Read Panzer2.dat", this), "Command1", units.ToPixels(120, 3600, 2175, 495));
    c.Command1->setToolTip("Click to read the panzer2.dat file.");
    c.Command2 = Placed(new QPushButton("Cancel", this), "Command2", units.ToPixels(2400, 3600, 2175, 495));
    c.Command2->setToolTip("No - I'm not curieous, I wouldn't want to know what's inside.");
    // In a QDialog, Enter can click an auto-default button while another control has the focus.
    for (QPushButton* button : {c.Command1, c.Command2}) button->setAutoDefault(false);

    QWidget* order[] = {c.Drive1, c.Dir1, c.File1, c.Command1, c.Command2, c.Option1, c.Option2};
    // Each call puts one control right after another, so the pairs have to be linked from first to
    // last.
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    AttachPicker(*c.Drive1, *c.Dir1, *c.File1, messages_);
    connect(c.Option1, &QRadioButton::clicked, this, &Form2::Option1_Click);
    connect(c.Option2, &QRadioButton::clicked, this, &Form2::Option2_Click);
    connect(c.Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(c.Command2, &QPushButton::clicked, this, &Form2::Command2_Click);

    // setChecked emits no clicked signal, so the name that belongs to the checked Option1 is set
    // here directly.
    module1_.Archive.DatName = kPanzerDatName;
    c.File1->SetPattern(module1_.Archive.DatName);
}

Form2::~Form2() = default;

void Form2::ShowOverOwner() {
    // Files may have come or gone on disk since the dialog was last up.
    picker().Refresh();
    ShowCentredOverOwner();
}

void Form2::ChooseArchiveKind(const char* datName) {
    // Set first, because the caption and the pattern below are read back from it.
    module1_.Archive.DatName = datName;
    controls_.Command1->setText("Read " + FromUtf8(module1_.Archive.DatName));
    controls_.File1->SetPattern(module1_.Archive.DatName);
}

void Form2::Option1_Click() { ChooseArchiveKind(kPanzerDatName); }
void Form2::Option2_Click() { ChooseArchiveKind(kModgenDatName); }

void Form2::Command1_Click() {
    ReadArchive(ArchivePathInFolder(controls_.File1->Folder(), module1_.Archive.DatName));
}

void Form2::Command2_Click() { CloseDialog(); }

void Form2::OpenFromCommandLine(const std::string& path) {
    // A relative path counts from the current directory: data/MODGEN.DAT started in /games gives
    // the folder /games/data and the name MODGEN.DAT.
    const QFileInfo file(FromUtf8(path));
    const std::string folder = ToUtf8(file.absolutePath());
    const std::string name = ToUtf8(file.fileName());
    try {
        picker().SetFolder(folder);
    } catch (const std::exception&) {
        // A folder that is not there leaves the list where it was; the read names the file.
    }
    // Only a change of kind counts as a click on the other option button.
    const std::string kind = ComparableName(name);
    // As setChecked does not emit clicked, the slot is called by hand to change name, caption and
    // pattern. A file name of neither kind leaves the option alone and is still read below.
    if (kind != module1_.Archive.DatName && kind == kPanzerDatName) {
        controls_.Option1->setChecked(true);
        Option1_Click();
    } else if (kind != module1_.Archive.DatName && kind == kModgenDatName) {
        controls_.Option2->setChecked(true);
        Option2_Click();
    }
    const std::string absolute = ToUtf8(file.absoluteFilePath());
    ReadArchive(FileExists(absolute) ? absolute : ArchivePathInFolder(folder, name));
}

void Form2::ReadArchiveFile(const std::string& datPath) { ReadArchive(datPath); }

// The read sequence. A failure of any kind (missing file, refused directory, unreadable file)
// shows its message and leaves the archive that was open, its list, count and menu items, as
// they were; either way the dialog closes.
void Form2::ReadArchive(const std::string& datPath) {
    // Goes out before a read that may fail, so a listener cannot count on archiveRead following.
    // The dialogClosed signal follows success and both handlers.
    emit aboutToRead();
    QStringList lines;
    try {
        // The lines gather in a local list and are emitted only once OpenArchive has returned, so
        // a read that breaks off halfway passes on none of them.
        OpenArchive(module1_, datPath,
                    [&lines](int, std::int32_t, const std::string& listText) { lines << FromLatin1(listText); });
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to stand before the general
        // one; its own text would not name the file.
        messages_.ShowMessage(ShownName(datPath) + ": not enough memory to open it");
        CloseDialog();
        return;
    } catch (const std::exception& error) {
        messages_.ShowMessage(error.what());
        CloseDialog();
        return;
    }
    emit archiveRead(lines);
    CloseDialog();
}

void Form2::CloseDialog() {
    // Also runs after reads started without the dialog on screen; hide() then changes nothing, but
    // the signal still goes out.
    emit dialogClosed();
    hide();
}

}  // namespace quilmark::gui
