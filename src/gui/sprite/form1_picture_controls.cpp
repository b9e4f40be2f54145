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

// A series counts its pictures in Text2, far faster than a screen shows frames.
constexpr qint64 kDisplayFrameMs = 16;

void SetFieldText(QLineEdit& field, const std::string& text, QtPictureBoxGrid& grid) {
    const QString shown = FromUtf8(text);
    if (field.text() == shown) return;
    field.setText(shown);
    grid.MarkControlChanged(field);
}

}  // namespace

Form1PictureControls::Form1PictureControls(const Form1Controls& controls, QtPictureBoxGrid& grid)
    : controls_(controls), grid_(grid) {}

void Form1PictureControls::SetText2(const std::string& text) {
    // The field always holds the latest count, but it is put on screen at most once per display
    // frame while a series runs; painting it after every picture would cost more than the picture.
    QLineEdit& field = *controls_.Text2;
    const bool due = !text2Shown_.isValid() || text2Shown_.elapsed() >= kDisplayFrameMs;
    if (due) {
        field.setUpdatesEnabled(true);
        text2Shown_.start();
        SetFieldText(field, text, grid_);
        return;
    }
    field.setUpdatesEnabled(false);
    field.setText(FromUtf8(text));
    if (!text2CatchUpQueued_) {
        // Whatever comes next from the event loop (the series' end, a message box) shows the field.
        text2CatchUpQueued_ = true;
        QTimer::singleShot(0, &field, [this] { CatchUpText2(); });
    }
}

void Form1PictureControls::CatchUpText2() {
    text2CatchUpQueued_ = false;
    controls_.Text2->setUpdatesEnabled(true);
}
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
    // A frame's title takes "&" as the mark of a shortcut key; entry names mean the character.
    controls_.Frame1->setTitle(FromUtf8(caption).replace('&', "&&"));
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
