#pragma once

#include <string>

#include "shared/progress_window.h"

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

}  // namespace quilmark
