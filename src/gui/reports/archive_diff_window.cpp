/*
 * Shows the findings of an archive comparison as text and saves them on request. ShowDiff turns
 * the findings into lines_, then fills the text box from them; Command1_Click writes the same
 * lines_, so the file and the window agree. Closing only hides the window, which is filled again
 * by the next ShowDiff.
 */
#include "reports/archive_diff_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/archive_diff_forms.h"
#include "reports/lines_file.h"
#include "shared/file_system.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "shell/display_text.h"
#include "shell/owned_window.h"
#include "shell/user_choices.h"

namespace quilmark::gui {

namespace {

// The line break goes between lines and not after the last, so the box does not end in an empty
// line.
QString JoinedLines(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines) shown << FromUtf8(line);
    return shown.join('\n');
}

}  // namespace

std::string ArchiveDiffCaption(const ArchiveDiff& diff) {
    // Two archives of one name, as a game's and a mod's often are, are told apart by their paths.
    const bool sameName = LastPathPart(diff.PathA) == LastPathPart(diff.PathB);
    // Comparing /game/A.DAT with /mod/B.DAT gives "A.DAT" and "B.DAT"; with /mod/A.DAT instead,
    // both full paths are shown.
    const std::string a = sameName ? diff.PathA : LastPathPart(diff.PathA);
    const std::string b = sameName ? diff.PathB : LastPathPart(diff.PathB);
    return "Quilmark - Compare " + ShownName(a) + " with " + ShownName(b);
}

std::string SuggestedDiffFile() { return WithTrailingSeparator(HomeFolder()) + "archive-differences.txt"; }

// Qt::Window makes this a window of its own although it has a parent, which is also what it is
// centred over.
ArchiveDiffWindow::ArchiveDiffWindow(MessageSink& messages, UserChoices& choices, QWidget* owner)
    : QWidget(owner, Qt::Window), messages_(messages), choices_(choices) {
    setObjectName("ArchiveDiffWindow");
    if (owner != nullptr) setWindowIcon(owner->windowIcon());

    controls_.Text1 = new QPlainTextEdit(this);
    controls_.Text1->setObjectName("Text1");
    controls_.Text1->setReadOnly(true);
    controls_.Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    controls_.Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    controls_.Command1 = new QPushButton("Save as...", this);
    controls_.Command1->setObjectName("Command1");
    controls_.Command2 = new QPushButton("Close", this);
    controls_.Command2->setObjectName("Command2");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(controls_.Command1);
    buttons->addWidget(controls_.Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(controls_.Text1);
    layout->addLayout(buttons);

    // Wide enough for most findings, and their summary, without scrolling.
    const QFontMetrics text = controls_.Text1->fontMetrics();
    // The text box has a fixed-width font, so 110 times the width of one letter is room for 110
    // characters; the height is that of 30 lines.
    resize(text.horizontalAdvance(QString(110, 'x')), text.lineSpacing() * 30);

    connect(controls_.Command1, &QPushButton::clicked, this, &ArchiveDiffWindow::Command1_Click);
    connect(controls_.Command2, &QPushButton::clicked, this, &ArchiveDiffWindow::Command2_Click);
}

void ArchiveDiffWindow::ShowDiff(const ArchiveDiff& diff) {
    // The lines are replaced before the window comes up, so saving cannot write the findings of an
    // earlier comparison.
    lines_ = DiffTextLines(diff);
    setWindowTitle(FromUtf8(ArchiveDiffCaption(diff)));
    controls_.Text1->setPlainText(JoinedLines(lines_));
    if (!placed_ && parentWidget() != nullptr) {
        placed_ = true;
        CentreOverOwner(*this, *parentWidget());
    }
    show();
    raise();
    activateWindow();
}

void ArchiveDiffWindow::Command1_Click() {
    const std::optional<std::string> path = choices_.ChooseFileToSave("Save the differences as", SuggestedDiffFile());
    // Cancelling the file choice ends here without a message.
    if (!path) return;
    try {
        ReplaceWithLines(*path, lines_);
    } catch (const QuilmarkError& error) {
        messages_.ShowMessage(error.what());
        return;
    }
    // Reached only when the write has returned without an error.
    messages_.ShowMessage("The differences are saved in " + ShownName(*path));
}

// Hiding keeps the lines and the window's position for the next time.
void ArchiveDiffWindow::Command2_Click() { hide(); }

}  // namespace quilmark::gui
