#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/palette.h"
#include "convert/png_indices.h"

namespace quilmark::gui {

// What an import is to read, write and do with colours the palette lacks.
struct ImportChoice {
    std::string Manifest;
    std::string Output;
    ColourMatching Matching = ColourMatching::Exact;

    bool operator==(const ImportChoice&) const = default;
};

// The modal questions the windows ask: file choosers and yes-or-no confirmations. They go through
// this one injectable interface, as messages go through the message sink, so that window tests
// answer them without a modal loop. Paths are UTF-8.
class UserChoices {
public:
    virtual ~UserChoices() = default;

    // Existing files to open, any number; none when the user cancels.
    virtual std::vector<std::string> ChooseFilesToOpen(const std::string& caption, const std::string& startFolder) = 0;
    // One archive to open; nothing when the user cancels.
    virtual std::optional<std::string> ChooseArchiveToOpen(const std::string& caption, const std::string& startFolder) = 0;
    // Where to save a file, suggestedPath first offered; nothing when the user cancels.
    virtual std::optional<std::string> ChooseFileToSave(const std::string& caption, const std::string& suggestedPath) = 0;
    // Where to save a PNG picture, suggestedPath first offered; nothing when the user cancels.
    virtual std::optional<std::string> ChoosePngToSave(const std::string& caption, const std::string& suggestedPath) = 0;
    // An existing folder; nothing when the user cancels.
    virtual std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& startFolder) = 0;
    // A colour, current first offered; nothing when the user cancels.
    virtual std::optional<ColourValue> ChooseColour(const std::string& caption, ColourValue current) = 0;
    // A manifest to import; nothing when the user cancels.
    virtual std::optional<std::string> ChooseManifestToOpen(const std::string& caption, const std::string& startFolder) = 0;
    // Where to write a sprite entry file, suggestedPath first offered; nothing when the user cancels.
    virtual std::optional<std::string> ChooseSpriteFileToSave(const std::string& caption,
                                                              const std::string& suggestedPath) = 0;
    // The manifest, the output file and the colour matching of an import, `last` first offered;
    // nothing when the user cancels.
    virtual std::optional<ImportChoice> ChooseImportOptions(const ImportChoice& last) = 0;
    // Yes (true) or No.
    virtual bool Confirm(const std::string& question) = 0;
};

}  // namespace quilmark::gui
