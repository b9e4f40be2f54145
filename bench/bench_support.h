#pragma once

#include <cstdlib>
#include <string>

#include "shared/progress_window.h"
#include "shared/quilmark_error.h"

namespace quilmark {

// A progress window that shows nothing, so that a benchmark times the job alone.
class SilentProgress : public ProgressWindow {
public:
    void Show() override {}
    void Hide() override {}
    void SetCaption(const std::string&) override {}
    void SetMessage(const std::string&) override {}
    void SetBarsVisible(bool) override {}
    void SetBarRange(ProgressBarId, int, int) override {}
    void SetBarValue(ProgressBarId, int) override {}
    void RepaintNow() override {}
};

// Runs a shell command that the benchmark compares with; throws when it fails.
inline void RunCommand(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw QuilmarkError("failed: " + command);
}

}  // namespace quilmark
