#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shared/progress_window.h"

namespace quilmark::testing {

// A progress window that writes down every call as one line of text, such as "caption Quilmark - ",
// "message ...", "bars shown", "range file 0..100", "value total 48", "repaint".
class RecordingProgressWindow : public ProgressWindow {
public:
    void Show() override { Record("show"); }
    void Hide() override { Record("hide"); }
    void SetCaption(const std::string& caption) override { Record("caption " + caption); }
    void SetMessage(const std::string& text) override {
        Record("message " + text);
        if (onMessage) onMessage(text);
    }
    void SetBarsVisible(bool visible) override { Record(visible ? "bars shown" : "bars hidden"); }
    void SetBarRange(ProgressBarId bar, int minimum, int maximum) override {
        Record("range " + Bar(bar) + " " + std::to_string(minimum) + ".." + std::to_string(maximum));
    }
    void SetBarValue(ProgressBarId bar, int value) override { Record("value " + Bar(bar) + " " + std::to_string(value)); }
    void RepaintNow() override { Record("repaint"); }

    // The recorded lines that start with prefix.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : calls) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }

    std::vector<std::string> calls;
    // Runs after a message is recorded: lets a test change files while a job runs.
    std::function<void(const std::string&)> onMessage;

private:
    static std::string Bar(ProgressBarId bar) { return bar == ProgressBarId::CurrentFile ? "file" : "total"; }
    void Record(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace quilmark::testing
