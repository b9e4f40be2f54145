#pragma once

#include <QObject>

class QWidget;

namespace quilmark::gui {

// Long jobs run inside one event without returning to the event loop. This lets the window
// system's own work through (uncovered parts get redrawn, pending repaints happen), while user
// input waits for the job's end and timers do not fire, so no handler runs in the middle of the job.
void PutPendingPaintsOnScreen();

// A window that a job shows has to wait for the window manager to map it before anything painted
// into it can be seen. This follows a window's showings and lets a job wait (at most half a
// second) until the window is on screen.
class ShownWindowWait : public QObject {
public:
    explicit ShownWindowWait(QWidget& window);

    // Waits until the window, if it was shown since it was last on screen, is on screen again;
    // then repaints it and lets pending paints through.
    void PutOnScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    bool awaitingExpose_ = false;
};

}  // namespace quilmark::gui
