#pragma once

#include <QWidget>
#include <string>

#include "shared/progress_window.h"
#include "shell/screen_units.h"

class QLabel;
class QProgressBar;

namespace quilmark::gui {

class ShownWindowWait;

struct Form3Controls {
    QLabel* message = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
};

// The progress and message window. Long jobs drive it through the core's ProgressWindow; the
// picture data view leaves its text up until the user clicks it away.
//
// While its caption is empty it has no title bar at all; a caption brings the title bar back.
// Caption and text are kept exactly as given (Caption(), MessageText()); only the screen shows
// their line breaks converted.
class Form3 : public QWidget, public ProgressWindow {
    Q_OBJECT

public:
    // owner: the window it is centred over when it is shown.
    Form3(const ScreenUnits& units, QWidget* owner);

    void Show() override;
    void Hide() override;
    void SetCaption(const std::string& caption) override;
    void SetMessage(const std::string& text) override;
    void SetBarsVisible(bool visible) override;
    void SetBarRange(ProgressBarId bar, int minimum, int maximum) override;
    void SetBarValue(ProgressBarId bar, int value) override;
    void RepaintNow() override;

    const std::string& Caption() const { return caption_; }
    const std::string& MessageText() const { return messageText_; }
    const Form3Controls& controls() const { return controls_; }

public slots:
    // A click on the text: the window goes, and caption and text are emptied.
    void message_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BarRange {
        int Minimum = 0;
        int Maximum = 100;
        int Value = 0;
    };
    void ApplyTitleBar();
    void ShowAboveOwner();
    void ShowBar(ProgressBarId bar);
    QProgressBar& Bar(ProgressBarId bar) const;
    BarRange& RangeOf(ProgressBarId bar);

    QWidget* owner_;
    ShownWindowWait* onScreen_ = nullptr;
    Form3Controls controls_;
    std::string caption_;
    std::string messageText_;
    BarRange currentFile_;
    BarRange totalFiles_;
};

}  // namespace quilmark::gui
