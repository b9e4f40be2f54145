// The main window's archive edits: putting files into the open archive and removing an entry.
// Both write the archive anew through the core, with the progress window, and read it again.

#include <QAction>
#include <exception>

#include "archive/form2.h"
#include "shared/shown_text.h"
#include "shell/form1.h"
#include "shell/form3.h"
#include "shell/user_choices.h"
#include "tools/archive_edit.h"
#include "tools/paced_progress.h"
#include "tools/put_files.h"
#include "tools/remove_entries.h"
#include "tools/replacing_file.h"

namespace quilmark::gui {

std::optional<std::string> Form1::RunWithProgress(const std::function<std::string(ProgressWindow&)>& job) {
    try {
        PacedProgress progress(form3());
        return job(progress);
    } catch (const std::exception& error) {
        messages_.ShowMessage(error.what());
        return std::nullopt;
    }
}

void Form1::RunArchiveEdit(const std::string& archivePath, const std::function<std::string(ProgressWindow&)>& edit) {
    const std::optional<std::string> done = RunWithProgress(edit);
    if (!done) return;
    // The list refreshed as opening does, before the user reads what was done.
    form2_->ReadArchiveFile(archivePath);
    messages_.ShowMessage(*done);
}

// The edits work on copies of the open archive's path and directory: the job is theirs alone,
// whatever the shared state goes through meanwhile.
void Form1::mnu_put_Click() {
    const std::string archivePath = module1_.Archive.DatPath;
    const DatDirectory directory = module1_.Archive.DatDirectory;
    if (directory.RecordCount <= 0) return;
    const std::vector<std::string> chosen =
        choices_.ChooseFilesToOpen("Put files into " + ShownName(archivePath), FolderOf(archivePath));
    if (chosen.empty()) return;
    std::vector<FileToPut> files;
    for (const std::string& path : chosen) files.push_back({path, ""});
    RunArchiveEdit(archivePath, [&](ProgressWindow& progress) {
        return PutFiles(archivePath, directory, files, progress).Message;
    });
}

void Form1::mnu_remove_Click() {
    const std::string archivePath = module1_.Archive.DatPath;
    const DatDirectory directory = module1_.Archive.DatDirectory;
    const int line = SelectedEntryLine();
    if (line < 0) return;
    if (!choices_.Confirm(RemoveEntryQuestion(archivePath, directory, line))) return;
    RunArchiveEdit(archivePath, [&](ProgressWindow& progress) {
        return RemoveEntries(archivePath, directory, {line}, progress).Message;
    });
}

}  // namespace quilmark::gui
