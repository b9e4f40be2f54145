#pragma once

#include <string>
#include <vector>

#include "shared/message_sink.h"
#include "module1.h"
#include "shared/progress_window.h"
#include "shell/folder_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quilmark::gui {

struct Form4Controls {
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Picture1 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
};

// The extraction dialog: writes every entry of the open archive into the folder of Text1, and
// makes new folders for that. Created on first use.
class Form4 : public FolderDialog {
    Q_OBJECT

public:
    // progress: the progress window the run drives; owner: the main window, centred over.
    Form4(Module1& module1, MessageSink& messages, ProgressWindow& progress, const std::vector<std::string>& drives,
          QWidget* owner);
    ~Form4() override;

    const Form4Controls& controls() const { return controls_; }

    // Shows the dialog over the main window; the first showing runs Load.
    void ShowOverOwner();

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    void Form_Load();
    void CloseDialog();

    Module1& module1_;
    MessageSink& messages_;
    ProgressWindow& progress_;
    std::vector<std::string> drives_;
    Form4Controls controls_;
    bool loaded_ = false;
};

inline constexpr const char* kForm4Caption = "Extract Files from Current DAT-File";

}  // namespace quilmark::gui
