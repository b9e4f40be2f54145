// The main window's Import/export item that builds a sprite entry file from a manifest.

#include <exception>

#include "convert/sprite_import.h"
#include "shell/form1.h"
#include "shell/form3.h"
#include "shell/user_choices.h"
#include "tools/paced_progress.h"

namespace quilmark::gui {

void Form1::mnu_import_Click() {
    const std::optional<ImportChoice> chosen = choices_.ChooseImportOptions(lastImport_);
    if (!chosen) return;
    lastImport_ = *chosen;
    std::string message;
    try {
        PacedProgress progress(form3());
        message = ImportedMessage(chosen->Output, ImportSprite(chosen->Manifest, chosen->Output, chosen->Matching, progress));
    } catch (const std::exception& error) {
        message = error.what();
    }
    messages_.ShowMessage(message);
}

}  // namespace quilmark::gui
