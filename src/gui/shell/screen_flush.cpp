#include "shell/screen_flush.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace quilmark::gui {

namespace {

constexpr QEventLoop::ProcessEventsFlags kNoInputNoTimers = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
constexpr int kMappingWaitMilliseconds = 500;

}  // namespace

void PutPendingPaintsOnScreen() { QCoreApplication::processEvents(kNoInputNoTimers); }

ShownWindowWait::ShownWindowWait(QWidget& window) : QObject(&window), window_(window) { window_.installEventFilter(this); }

bool ShownWindowWait::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) {
        // The native window may be new (a change of window flags makes one), so watch this one.
        if (QWindow* handle = window_.windowHandle(); handle != nullptr) {
            handle->installEventFilter(this);
            awaitingExpose_ = true;
        }
    } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
        awaitingExpose_ = false;
    }
    return false;
}

void ShownWindowWait::PutOnScreen() {
    if (window_.isVisible()) {
        const QDeadlineTimer deadline(kMappingWaitMilliseconds);
        while (awaitingExpose_ && !deadline.hasExpired()) {
            QCoreApplication::processEvents(kNoInputNoTimers);
            if (awaitingExpose_) QThread::msleep(2);
        }
        window_.repaint();
    }
    PutPendingPaintsOnScreen();
}

}  // namespace quilmark::gui
