#pragma once

#include <chrono>
#include <string>

#include "shared/progress_window.h"

namespace quilmark::cli {

// The progress window of the command line: one line on a terminal, rewritten in place with the
// job's current message, at most a few times a second so that drawing never slows the job. It
// is wiped when the job hides its window. Draws nothing when the terminal is not one.
class ProgressLine : public ProgressWindow {
public:
    // For the given descriptor (stderr by default); silent unless it is a terminal.
    explicit ProgressLine(int descriptor = 2);
    ~ProgressLine() override;

    void Show() override {}
    void Hide() override;
    void SetCaption(const std::string&) override {}
    void SetMessage(const std::string& text) override;
    void SetBarsVisible(bool) override {}
    void SetBarRange(ProgressBarId, int, int) override {}
    void SetBarValue(ProgressBarId, int) override {}
    void RepaintNow() override;

private:
    void Draw();
    void Wipe();

    int descriptor_;
    bool terminal_;
    std::string text_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

// The message's lines on one line: line breaks and runs of blanks become single blanks.
std::string OneLine(const std::string& message);

}  // namespace quilmark::cli
