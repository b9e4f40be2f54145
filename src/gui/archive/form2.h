#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "shared/message_sink.h"
#include "module1.h"
#include "shell/folder_dialog.h"
#include "shell/screen_units.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace quilmark::gui {

struct Form2Controls {
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    FileList* File1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// The open dialog: the user picks the folder and the archive kind, and the read button opens
// that archive into the shared state. Created hidden at start-up; it keeps its folder and option,
// and is left through its two buttons.
class Form2 : public FolderDialog {
    Q_OBJECT

public:
    // owner: the main window, which it is centred over.
    Form2(Module1& module1, MessageSink& messages, const ScreenUnits& units, const std::vector<std::string>& drives,
          QWidget* owner);
    ~Form2() override;

    const Form2Controls& controls() const { return controls_; }

    // Shows the dialog centred over the main window, its lists read again.
    void ShowOverOwner();

    // Opens the archive at path at program start, as the read button would for it: the folder
    // list moves to the archive's folder, and a PANZER2.DAT or MODGEN.DAT picks its option.
    void OpenFromCommandLine(const std::string& path);

    // The read sequence for the archive at datPath, the dialog's folder and option left as they
    // are: how the main window reads the open archive again after changing it.
    void ReadArchiveFile(const std::string& datPath);

signals:
    // A read begins; what the main window shows of the open archive is to stand still.
    void aboutToRead();
    // A read succeeded; the lines are the new directory's list texts, one per record.
    void archiveRead(const QStringList& listLines);

public slots:
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void Command2_Click();

private:
    void ChooseArchiveKind(const char* datName);
    void ReadArchive(const std::string& datPath);
    void CloseDialog();

    Module1& module1_;
    MessageSink& messages_;
    Form2Controls controls_;
};

inline constexpr const char* kForm2Caption = "Quilmark -Select Panzer2.dat library";

}  // namespace quilmark::gui
