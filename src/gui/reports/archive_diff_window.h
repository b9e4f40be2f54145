#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "reports/archive_diff.h"
#include "shared/message_sink.h"

class QPlainTextEdit;
class QPushButton;

namespace quilmark::gui {

class UserChoices;

struct ArchiveDiffWindowControls {
    QPlainTextEdit* Text1 = nullptr;   // the findings, read-only
    QPushButton* Command1 = nullptr;   // "Save as..."
    QPushButton* Command2 = nullptr;   // "Close"
};

// The differences between the open archive and another one, one finding a line with the summary
// last, as the command line's diff words them. Read-only; "Save as..." writes the lines to a text
// file of the user's choice. Created on first use and afterwards shown again with new findings.
class ArchiveDiffWindow : public QWidget {
    Q_OBJECT

public:
    ArchiveDiffWindow(MessageSink& messages, UserChoices& choices, QWidget* owner);

    // Replaces what the window shows with these findings, and brings it up.
    void ShowDiff(const ArchiveDiff& diff);

    const ArchiveDiffWindowControls& controls() const { return controls_; }
    const std::vector<std::string>& Lines() const { return lines_; }

public slots:
    void Command1_Click();
    void Command2_Click();

private:
    MessageSink& messages_;
    UserChoices& choices_;
    ArchiveDiffWindowControls controls_;
    std::vector<std::string> lines_;
    bool placed_ = false;  // centred over the main window when first shown, then where the user puts it
};

// "Quilmark - Compare PANZER2.DAT with MODGEN.DAT"; with the paths when both names are the same.
std::string ArchiveDiffCaption(const ArchiveDiff& diff);

// Where saving first offers to put the findings: "archive-differences.txt" in the home folder.
std::string SuggestedDiffFile();

}  // namespace quilmark::gui
