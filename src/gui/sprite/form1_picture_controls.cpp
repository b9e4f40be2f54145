#include "sprite/form1_picture_controls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "shell/display_text.h"
#include "shell/form1_controls.h"
#include "sprite/qt_picture_box_grid.h"

namespace quilmark::gui {

namespace {

void SetFieldText(QLineEdit& field, const std::string& text, QtPictureBoxGrid& grid) {
    const QString shown = FromUtf8(text);
    if (field.text() == shown) return;
    field.setText(shown);
    grid.MarkControlChanged(field);
}

}  // namespace

Form1PictureControls::Form1PictureControls(const Form1Controls& controls, QtPictureBoxGrid& grid)
    : controls_(controls), grid_(grid), caption_(ToUtf8(controls.Frame1->title())) {}

void Form1PictureControls::SetText2(const std::string& text) { SetFieldText(*controls_.Text2, text, grid_); }
void Form1PictureControls::SetText3(const std::string& text) { SetFieldText(*controls_.Text3, text, grid_); }

std::string Form1PictureControls::Text4() const { return ToUtf8(controls_.Text4->text()); }
void Form1PictureControls::SetText4(const std::string& text) { controls_.Text4->setText(FromUtf8(text)); }
std::string Form1PictureControls::Text5() const { return ToUtf8(controls_.Text5->text()); }
void Form1PictureControls::SetText5(const std::string& text) { controls_.Text5->setText(FromUtf8(text)); }

void Form1PictureControls::SetText6(const std::string& text) { controls_.Text6->setPlainText(ForDisplay(text)); }
void Form1PictureControls::SetText6Visible(bool visible) {
    controls_.Text6->setVisible(visible);
    // The boxes are made after the text field; a text shown under them could not be read.
    if (visible) controls_.Text6->raise();
}

void Form1PictureControls::SetFrameCaption(const std::string& caption) {
    caption_ = caption;
    ShowFrameCaption();
}

void Form1PictureControls::SetFrameCaptionNote(const std::string& note) {
    note_ = note;
    ShowFrameCaption();
}

void Form1PictureControls::ShowFrameCaption() {
    // A frame's title takes "&" as the mark of a shortcut key; entry names mean the character.
    controls_.Frame1->setTitle(AsLiteralCaption(caption_ + note_));
}

void Form1PictureControls::SetButtonEnabled(ViewButton button, bool enabled) {
    switch (button) {
        case ViewButton::PrevIcon: controls_.Command3->setEnabled(enabled); break;
        case ViewButton::NextIcon: controls_.Command4->setEnabled(enabled); break;
        case ViewButton::StartMotion: controls_.Command5->setEnabled(enabled); break;
    }
}

void Form1PictureControls::SetTimerInterval(int milliseconds) { controls_.Timer1->setInterval(milliseconds); }

void Form1PictureControls::SetTimerEnabled(bool enabled) {
    if (!enabled) {
        controls_.Timer1->stop();
    } else if (!controls_.Timer1->isActive()) {
        controls_.Timer1->start();
    }
}

}  // namespace quilmark::gui
