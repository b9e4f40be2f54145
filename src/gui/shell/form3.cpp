#include "shell/form3.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <algorithm>

#include "shell/display_text.h"
#include "shell/owned_window.h"
#include "shell/screen_flush.h"
#include "shell/system_look.h"

namespace quilmark::gui {

namespace {

QFont MessageFont() {
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(true);
    font.setPointSizeF(9.75);
    return font;
}

QProgressBar* MakeBar(QWidget* parent, const QRect& place) {
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(place);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

}  // namespace

Form3::Form3(const ScreenUnits& units, QWidget* owner) : QWidget(nullptr), owner_(owner) {
    setObjectName("Form3");
    setFont(WindowFont());
    setFixedSize(units.ToPixelsX(7425), units.ToPixelsY(4785));
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (owner_ != nullptr) setWindowIcon(owner_->windowIcon());

    controls_.message = new QLabel(this);
    controls_.message->setObjectName("message");
    controls_.message->setGeometry(units.ToPixels(120, 120, 7215, 3135));
    controls_.message->setFont(MessageFont());
    controls_.message->setTextFormat(Qt::PlainText);
    controls_.message->setWordWrap(true);
    controls_.message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    controls_.message->installEventFilter(this);

    controls_.Label2 = new QLabel("Current File Progress", this);
    controls_.Label2->setObjectName("Label2");
    controls_.Label2->setGeometry(units.ToPixels(105, 3360, 6735, 330));
    controls_.ProgressBar1 = MakeBar(this, units.ToPixels(105, 3675, 7155, 330));
    controls_.ProgressBar1->setObjectName("ProgressBar1");

    controls_.Label1 = new QLabel("Total File Progress", this);
    controls_.Label1->setObjectName("Label1");
    controls_.Label1->setGeometry(units.ToPixels(105, 4095, 7155, 330));
    controls_.ProgressBar2 = MakeBar(this, units.ToPixels(105, 4410, 7155, 330));
    controls_.ProgressBar2->setObjectName("ProgressBar2");

    onScreen_ = new ShownWindowWait(*this);
    ApplyTitleBar();
}

void Form3::ApplyTitleBar() {
    // No window menu and no buttons in the title bar; no title bar at all without a caption.
    // It reports on work started in the main window and takes no keys, so it never takes the
    // keyboard from there; clicks reach it all the same.
    const Qt::WindowFlags flags = Qt::Dialog | Qt::WindowDoesNotAcceptFocus |
                                  (caption_.empty() ? Qt::FramelessWindowHint
                                                    : Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(FromUtf8(caption_));
    if (windowFlags() == flags) return;
    const bool shown = isVisible();
    const QPoint place = pos();
    setWindowFlags(flags);  // hides the window
    move(place);
    if (shown) ShowAboveOwner();
}

// Message boxes of a job come up over the main window while this window reports on the job.
void Form3::ShowAboveOwner() {
    if (owner_ != nullptr) StayAboveOwner(*this, *owner_);
    QWidget::show();
}

void Form3::Show() {
    if (!isVisible() && owner_ != nullptr) CentreOverOwner(*this, *owner_);
    ShowAboveOwner();
}

void Form3::Hide() {
    // Where the platform activated it on showing all the same, the keyboard goes back at once,
    // before the handler that hid it goes on.
    const bool hadKeyboard = QApplication::activeWindow() == this;
    QWidget::hide();
    if (hadKeyboard && owner_ != nullptr && owner_->isVisible()) {
        owner_->activateWindow();
        PutPendingPaintsOnScreen();
    }
}

void Form3::SetCaption(const std::string& caption) {
    caption_ = caption;
    ApplyTitleBar();
}

void Form3::SetMessage(const std::string& text) {
    messageText_ = text;
    controls_.message->setText(ForDisplay(text));
}

void Form3::SetBarsVisible(bool visible) {
    controls_.Label1->setVisible(visible);
    controls_.Label2->setVisible(visible);
    controls_.ProgressBar1->setVisible(visible);
    controls_.ProgressBar2->setVisible(visible);
}

QProgressBar& Form3::Bar(ProgressBarId bar) const {
    return bar == ProgressBarId::CurrentFile ? *controls_.ProgressBar1 : *controls_.ProgressBar2;
}

Form3::BarRange& Form3::RangeOf(ProgressBarId bar) { return bar == ProgressBarId::CurrentFile ? currentFile_ : totalFiles_; }

// A range without room (minimum at or above maximum) shows as an empty bar; values outside the
// range are held at its ends.
void Form3::ShowBar(ProgressBarId bar) {
    const BarRange& range = RangeOf(bar);
    QProgressBar& shown = Bar(bar);
    if (range.Minimum >= range.Maximum) {
        shown.setRange(0, 1);
        shown.setValue(0);
        return;
    }
    shown.setRange(range.Minimum, range.Maximum);
    shown.setValue(std::clamp(range.Value, range.Minimum, range.Maximum));
}

void Form3::SetBarRange(ProgressBarId bar, int minimum, int maximum) {
    BarRange& range = RangeOf(bar);
    range.Minimum = minimum;
    range.Maximum = maximum;
    ShowBar(bar);
}

void Form3::SetBarValue(ProgressBarId bar, int value) {
    RangeOf(bar).Value = value;
    ShowBar(bar);
}

void Form3::RepaintNow() { onScreen_->PutOnScreen(); }

void Form3::message_Click() {
    Hide();
    SetCaption("");
    SetMessage("");
}

bool Form3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.message && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && controls_.message->rect().contains(mouse->position().toPoint())) {
            message_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quilmark::gui
