// The main window's archive edits: putting files into the open archive and removing an entry.
// Both write the archive anew through the core, with the progress window, and read it again.

#include <QAction>
#include <exception>

#include "archive/form2.h"
#include "shell/form1.h"
#include "shell/form3.h"
#include "shell/user_choices.h"
#include "tools/archive_edit.h"
#include "tools/paced_progress.h"
#include "tools/put_files.h"
#include "tools/remove_entries.h"
#include "tools/replacing_file.h"

namespace quilmark::gui {

void Form1::RunArchiveEdit(const std::function<std::string(ProgressWindow&)>& edit) {
    const std::string archivePath = module1_.Archive.DatPath;  // a copy: reading again replaces it
    std::string done;
    try {
        PacedProgress progress(form3());
        done = edit(progress);
    } catch (const std::exception& error) {
        messages_.ShowMessage(error.what());
        return;
    }
    // The list refreshed as opening does, before the user reads what was done.
    form2_->ReadArchiveFile(archivePath);
    messages_.ShowMessage(done);
}

void Form1::mnu_put_Click() {
    const ArchiveState& archive = module1_.Archive;
    if (archive.DatDirectory.RecordCount <= 0) return;
    const std::vector<std::string> chosen =
        choices_.ChooseFilesToOpen("Put files into " + archive.DatPath, FolderOf(archive.DatPath));
    if (chosen.empty()) return;
    std::vector<FileToPut> files;
    for (const std::string& path : chosen) files.push_back({path, ""});
    RunArchiveEdit([&](ProgressWindow& progress) {
        return PutFiles(archive.DatPath, archive.DatDirectory, files, progress).Message;
    });
}

void Form1::mnu_remove_Click() {
    const ArchiveState& archive = module1_.Archive;
    const int line = SelectedEntryLine();
    if (line < 0) return;
    if (!choices_.Confirm(RemoveEntryQuestion(archive.DatPath, archive.DatDirectory, line))) return;
    RunArchiveEdit([&](ProgressWindow& progress) {
        return RemoveEntries(archive.DatPath, archive.DatDirectory, {line}, progress).Message;
    });
}

}  // namespace quilmark::gui
