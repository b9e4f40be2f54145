#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "shared/progress_window.h"

namespace quilmark::gui {

// Hands a tool's progress on to the progress window at a pace the eye can follow: the texts and
// bar positions a run sets are kept, and the window gets the latest of them, and a repaint, at
// most every 40 milliseconds (the first repaint always goes through). A repaint, and a bar that
// moves by a pixel, cost the window system about a millisecond each; a run over 20000 small
// files that painted every one of them would spend a minute painting what nobody can read at
// that speed. Showing, hiding, captions and the bars' visibility pass on at once, after what is
// kept, so the window always ends in the run's last state.
class PacedProgress : public ProgressWindow {
public:
    explicit PacedProgress(ProgressWindow& window) : window_(window) {}

    void Show() override {
        PassOnKept();
        window_.Show();
    }
    void Hide() override {
        PassOnKept();
        window_.Hide();
    }
    void SetCaption(const std::string& caption) override {
        PassOnKept();
        window_.SetCaption(caption);
    }
    void SetBarsVisible(bool visible) override {
        PassOnKept();
        window_.SetBarsVisible(visible);
    }
    void SetMessage(const std::string& text) override { message_ = text; }
    void SetBarRange(ProgressBarId bar, int minimum, int maximum) override { Kept(bar).Range = {minimum, maximum}; }
    void SetBarValue(ProgressBarId bar, int value) override { Kept(bar).Value = value; }
    void RepaintNow() override {
        const auto now = std::chrono::steady_clock::now();
        if (painted_ && now - lastPaint_ < kPace) return;
        painted_ = true;
        lastPaint_ = now;
        PassOnKept();
        window_.RepaintNow();
    }

private:
    static constexpr std::chrono::milliseconds kPace{40};

    struct KeptBar {
        std::optional<std::pair<int, int>> Range;
        std::optional<int> Value;
    };

    KeptBar& Kept(ProgressBarId bar) { return bar == ProgressBarId::CurrentFile ? currentFile_ : totalFiles_; }

    void PassOnKept() {
        if (message_) window_.SetMessage(*message_);
        message_.reset();
        for (ProgressBarId bar : {ProgressBarId::CurrentFile, ProgressBarId::TotalFiles}) {
            KeptBar& kept = Kept(bar);
            if (kept.Range) window_.SetBarRange(bar, kept.Range->first, kept.Range->second);
            if (kept.Value) window_.SetBarValue(bar, *kept.Value);
            kept = {};
        }
    }

    ProgressWindow& window_;
    bool painted_ = false;
    std::chrono::steady_clock::time_point lastPaint_{};
    std::optional<std::string> message_;
    KeptBar currentFile_;
    KeptBar totalFiles_;
};

}  // namespace quilmark::gui
