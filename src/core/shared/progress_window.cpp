/*
 * Holds the fixed working text and puts it on a progress window. The repaint comes last because
 * the job that follows blocks the event loop, so the texts would otherwise not appear.
 */
#include "shared/progress_window.h"

namespace quilmark {

const char* const kWorkingMessage =
    "It's only Orbicast, so it takes some time.\r"
    "Working on the job...\r"
    "Have patience.................\r"
    "It's painting all these little dots that takes most of the time... \r"
    "Reading and unpacking the shp-file takes less than a 25%, the rest is Orbicast overhead...";

void ShowWorkingMessage(ProgressWindow& window) {
    window.SetCaption(kWorkingCaption);
    window.SetMessage(kWorkingMessage);
    window.RepaintNow();
}

}  // namespace quilmark
