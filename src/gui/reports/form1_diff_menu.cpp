// The main window's comparison of the open archive with another one, shown in its own window.

#include <exception>

#include "reports/archive_diff.h"
#include "reports/archive_diff_window.h"
#include "shared/shown_text.h"
#include "shell/form1.h"
#include "shell/form3.h"
#include "shell/user_choices.h"
#include "tools/paced_progress.h"
#include "tools/replacing_file.h"

namespace quilmark::gui {

// Created on first use. Form1 is also its Qt parent, but the member pointer is destroyed before Qt
// deletes the remaining children, and a destroyed child leaves its parent's list, so it is deleted
// once.
ArchiveDiffWindow& Form1::diffWindow() {
    if (!diffWindow_) diffWindow_ = std::make_unique<ArchiveDiffWindow>(messages_, choices_, this);
    return *diffWindow_;
}

void Form1::mnu_diff_Click() {
    const std::string archivePath = module1_.Archive.DatPath;
    // Without entries there is nothing to compare, so the user is not asked for a second archive.
    if (module1_.Archive.DatDirectory.RecordCount <= 0) return;
    const std::optional<std::string> other =
        choices_.ChooseArchiveToOpen("Compare " + ShownName(archivePath) + " with", FolderOf(archivePath));
    if (!other) return;
    ArchiveDiff diff;
    try {
        // Lives only inside the try block, so it is gone before an error message or the findings
        // appear.
        PacedProgress progress(form3());
        diff = DiffArchives(archivePath, *other, progress);
    } catch (const std::exception& error) {
        messages_.ShowMessage(error.what());
        return;
    }
    diffWindow().ShowDiff(diff);
}

}  // namespace quilmark::gui
