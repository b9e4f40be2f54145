#pragma once

#include <string>

namespace quilmark {

// The two bars of the progress window: ProgressBar1 follows the current file, ProgressBar2 all files.
enum class ProgressBarId { CurrentFile, TotalFiles };

// What long jobs drive while they run: the progress and message window, or the command line's
// progress line. Texts are UTF-8 with their line breaks exactly as given.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetMessage(const std::string& text) = 0;
    // Both bars together with their two labels.
    virtual void SetBarsVisible(bool visible) = 0;
    virtual void SetBarRange(ProgressBarId bar, int minimum, int maximum) = 0;
    virtual void SetBarValue(ProgressBarId bar, int value) = 0;
    // The job blocks the event loop; this puts the window's current state on screen now.
    virtual void RepaintNow() = 0;
};

// The fixed text the picture view shows while it decodes: caption and five lines joined by lone
// carriage returns, then a repaint.
void ShowWorkingMessage(ProgressWindow& window);

inline constexpr const char* kWorkingCaption = "This is just to let you know, I'm working...";
extern const char* const kWorkingMessage;

}  // namespace quilmark
