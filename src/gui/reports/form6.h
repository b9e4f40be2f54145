#pragma once

#include <string>
#include <vector>

#include "shared/message_sink.h"
#include "module1.h"
#include "shell/folder_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quilmark::gui {

struct Form6Controls {
    QLabel* Label1 = nullptr;
    DriveList* Drive1 = nullptr;
    QLineEdit* Text1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// The comparison dialog: compares the open archive's entries with a list file picked here and
// writes the differences to the report file. Created on first use; it keeps its folder and Text1.
class Form6 : public FolderDialog {
    Q_OBJECT

public:
    Form6(Module1& module1, MessageSink& messages, const std::vector<std::string>& drives, QWidget* owner);
    ~Form6() override;

    const Form6Controls& controls() const { return controls_; }

    void ShowOverOwner();

public slots:
    void File1_Click();
    void Command1_Click();
    void Command2_Click();

private:
    void CloseDialog();

    Module1& module1_;
    MessageSink& messages_;
    Form6Controls controls_;
};

inline constexpr const char* kForm6Caption = "Quilmark - Compare with Shiplist.txt";

}  // namespace quilmark::gui
