// The main window's Import/export item that builds a sprite entry file from a manifest.

#include "convert/sprite_import.h"
#include "shell/form1.h"
#include "shell/user_choices.h"

namespace quilmark::gui {

void Form1::mnu_import_Click() {
    const std::optional<ImportChoice> chosen = choices_.ChooseImportOptions(lastImport_);
    if (!chosen) return;
    lastImport_ = *chosen;
    const std::optional<std::string> message = RunWithProgress([&](ProgressWindow& progress) {
        return ImportedMessage(chosen->Output, ImportSprite(chosen->Manifest, chosen->Output, chosen->Matching, progress));
    });
    if (message) messages_.ShowMessage(*message);
}

}  // namespace quilmark::gui
