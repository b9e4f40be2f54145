#pragma once

#include "shell/user_choices.h"

namespace quilmark::gui {

// The choices as the user meets them: the toolkit's file dialogs, and a message box with Yes and
// No and the title "Quilmark", over the window that is active.
class DialogChoices : public UserChoices {
public:
    std::vector<std::string> ChooseFilesToOpen(const std::string& caption, const std::string& startFolder) override;
    std::optional<std::string> ChooseArchiveToOpen(const std::string& caption, const std::string& startFolder) override;
    std::optional<std::string> ChooseFileToSave(const std::string& caption, const std::string& suggestedPath) override;
    std::optional<std::string> ChoosePngToSave(const std::string& caption, const std::string& suggestedPath) override;
    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& startFolder) override;
    std::optional<ColourValue> ChooseColour(const std::string& caption, ColourValue current) override;
    std::optional<std::string> ChooseManifestToOpen(const std::string& caption, const std::string& startFolder) override;
    std::optional<std::string> ChooseSpriteFileToSave(const std::string& caption, const std::string& suggestedPath) override;
    // The dialog "Import pictures into a sprite entry", its Browse buttons asking through these choices.
    std::optional<ImportChoice> ChooseImportOptions(const ImportChoice& last) override;
    bool Confirm(const std::string& question) override;
};

}  // namespace quilmark::gui
