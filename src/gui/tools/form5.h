#pragma once

#include <string>
#include <vector>

#include "shared/message_sink.h"
#include "module1.h"
#include "shared/progress_window.h"
#include "shell/folder_dialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilmark::gui {

struct Form5Controls {
    QLabel* Label2 = nullptr;
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    FileList* File1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// The building dialog: packs every file of the folder of Text1 into a new PANZER2.DAT or
// MODGEN.DAT there. Created on first use; it keeps its folder and archive kind. Building never
// touches the open archive or the main window's list.
class Form5 : public FolderDialog {
    Q_OBJECT

public:
    Form5(Module1& module1, MessageSink& messages, ProgressWindow& progress, const std::vector<std::string>& drives,
          QWidget* owner);
    ~Form5() override;

    const Form5Controls& controls() const { return controls_; }
    const std::string& NewDatName() const { return newDatName_; }

    void ShowOverOwner();

public slots:
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void Command2_Click();

private:
    void Form_Load();
    void ChooseKind(const char* datName);
    void CloseDialog();

    Module1& module1_;
    MessageSink& messages_;
    ProgressWindow& progress_;
    std::vector<std::string> drives_;
    Form5Controls controls_;
    std::string newDatName_;
    bool loaded_ = false;
};

inline constexpr const char* kForm5Caption = "Make New DAT file";
inline constexpr const char* kForm5Warning =
    "BEWARE - the Panzer2.dat or Modgen.dat you are about to make, will contain ALL files in the folder you select as "
    "'Current Folder'.\r\nMake sure that this Folder only contain the files that should be used!";

}  // namespace quilmark::gui
