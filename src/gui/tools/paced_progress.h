#pragma once

#include <chrono>
#include <string>

#include "shared/progress_window.h"

namespace quilmark::gui {

// Hands a tool's progress on to the progress window, but repaints it at most every 40
// milliseconds: a repaint costs about a millisecond, and a run that repaints for every one of
// 20000 small files would spend most of its time painting texts nobody can read at that pace.
// The first repaint always goes through.
class PacedProgress : public ProgressWindow {
public:
    explicit PacedProgress(ProgressWindow& window) : window_(window) {}

    void Show() override { window_.Show(); }
    void Hide() override { window_.Hide(); }
    void SetCaption(const std::string& caption) override { window_.SetCaption(caption); }
    void SetMessage(const std::string& text) override { window_.SetMessage(text); }
    void SetBarsVisible(bool visible) override { window_.SetBarsVisible(visible); }
    void SetBarRange(ProgressBarId bar, int minimum, int maximum) override { window_.SetBarRange(bar, minimum, maximum); }
    void SetBarValue(ProgressBarId bar, int value) override { window_.SetBarValue(bar, value); }
    void RepaintNow() override {
        const auto now = std::chrono::steady_clock::now();
        if (painted_ && now - lastPaint_ < kPace) return;
        painted_ = true;
        lastPaint_ = now;
        window_.RepaintNow();
    }

private:
    static constexpr std::chrono::milliseconds kPace{40};

    ProgressWindow& window_;
    bool painted_ = false;
    std::chrono::steady_clock::time_point lastPaint_{};
};

}  // namespace quilmark::gui
