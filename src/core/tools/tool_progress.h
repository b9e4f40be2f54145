#pragma once

#include <string>

#include "shared/progress_window.h"

namespace quilmark {

// The progress window for one run of a tool: shown with its caption and both bars, at 0, when the
// run starts and, however the run ends, closed the way a finished run closes it: bars and labels
// hidden, the closing caption set, the window hidden.
class ToolProgress {
public:
    ToolProgress(ProgressWindow& window, const std::string& caption, std::string closingCaption);
    ~ToolProgress();
    ToolProgress(const ToolProgress&) = delete;
    ToolProgress& operator=(const ToolProgress&) = delete;

    ProgressWindow& Window() { return window_; }
    void Close();

private:
    ProgressWindow& window_;
    std::string closingCaption_;
    bool open_ = true;
};

// How a tool's run ended, and the message the user is to be shown for it.
enum class ToolOutcome { Refused, Finished, Failed };

struct ToolReport {
    ToolOutcome Outcome = ToolOutcome::Finished;
    std::string Message;
    int SkippedEntries = 0;  // entries an extraction did not write, files a build did not pack
};

}  // namespace quilmark
