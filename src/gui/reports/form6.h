#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "shared/message_sink.h"
#include "shared/module1.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quilmark::gui {

class DriveList;
class FileList;
class FolderList;
class FolderPicker;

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
// writes the differences to the report file. Created on first use, then only shown and hidden,
// so it keeps its folder and Text1. It has no close button; a close request from the window
// system counts as "Cancel".
class Form6 : public QWidget {
    Q_OBJECT

public:
    Form6(Module1& module1, MessageSink& messages, const std::vector<std::string>& drives, QWidget* owner);
    ~Form6() override;

    const Form6Controls& controls() const { return controls_; }
    FolderPicker& picker() const { return *picker_; }

    void ShowOverOwner();

signals:
    // The dialog went; the main window is to be usable again.
    void dialogClosed();

public slots:
    void File1_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CloseDialog();

    Module1& module1_;
    MessageSink& messages_;
    QWidget* owner_;
    Form6Controls controls_;
    FolderPicker* picker_ = nullptr;
};

inline constexpr const char* kForm6Caption = "Quilmark - Compare with Shiplist.txt";

}  // namespace quilmark::gui
