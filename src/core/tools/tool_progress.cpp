#include "tools/tool_progress.h"

namespace quilmark {

ToolProgress::ToolProgress(ProgressWindow& window, const std::string& caption, std::string closingCaption)
    : window_(window), closingCaption_(std::move(closingCaption)) {
    // The window keeps the bars of the last run; a run moves them only now and then.
    window_.SetBarValue(ProgressBarId::CurrentFile, 0);
    window_.SetBarValue(ProgressBarId::TotalFiles, 0);
    window_.Show();
    window_.SetCaption(caption);
    window_.SetBarsVisible(true);
}

ToolProgress::~ToolProgress() {
    try {
        Close();
    } catch (...) {
        // Closing runs while a failure is on its way to the user; that failure is the one to show.
    }
}

void ToolProgress::Close() {
    if (!open_) return;
    open_ = false;
    window_.SetBarsVisible(false);
    window_.SetCaption(closingCaption_);
    window_.Hide();
}

}  // namespace quilmark
