/*
 * Replaces the choosers and questions a user would answer with queues filled by the test. Each
 * call first adds its request to Asked and then takes the oldest answer from the queue for its
 * kind through Next. The queues are independent, so answers keep their order within one kind only,
 * while Asked holds the order of all requests together.
 */
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "shell/user_choices.h"

namespace quilmark::testing {

// Answers the windows' choosers and questions from what a test lined up, and keeps what was
// asked. With nothing lined up, every chooser is cancelled and every question answered No.
class ScriptedChoices : public gui::UserChoices {
public:
    std::vector<std::string> ChooseFilesToOpen(const std::string& caption, const std::string& startFolder) override {
        Asked.push_back(caption + " | " + startFolder);
        // There is no optional here: an empty vector stands for a cancelled chooser.
        return Next(FilesToOpen, std::vector<std::string>{});
    }
    std::optional<std::string> ChooseArchiveToOpen(const std::string& caption, const std::string& startFolder) override {
        Asked.push_back(caption + " | " + startFolder);
        return Next(ArchivesToOpen, std::optional<std::string>{});
    }
    std::optional<std::string> ChooseFileToSave(const std::string& caption, const std::string& suggestedPath) override {
        Asked.push_back(caption + " | " + suggestedPath);
        return Next(FilesToSave, std::optional<std::string>{});
    }
    std::optional<std::string> ChoosePngToSave(const std::string& caption, const std::string& suggestedPath) override {
        Asked.push_back(caption + " | " + suggestedPath);
        return Next(PngsToSave, std::optional<std::string>{});
    }
    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& startFolder) override {
        Asked.push_back(caption + " | " + startFolder);
        return Next(Folders, std::optional<std::string>{});
    }
    std::optional<ColourValue> ChooseColour(const std::string& caption, ColourValue current) override {
        // The current colour is written as a decimal number, so a value of 255 gives "caption |
        // 255".
        Asked.push_back(caption + " | " + std::to_string(current));
        return Next(Colours, std::optional<ColourValue>{});
    }
    std::optional<std::string> ChooseManifestToOpen(const std::string& caption, const std::string& startFolder) override {
        Asked.push_back(caption + " | " + startFolder);
        return Next(ManifestsToOpen, std::optional<std::string>{});
    }
    std::optional<std::string> ChooseSpriteFileToSave(const std::string& caption, const std::string& suggestedPath) override {
        Asked.push_back(caption + " | " + suggestedPath);
        return Next(SpriteFilesToSave, std::optional<std::string>{});
    }
    std::optional<gui::ImportChoice> ChooseImportOptions(const gui::ImportChoice& last) override {
        // This chooser has no caption, so a fixed text marks it; the manifest, output and matching
        // of the last choice follow.
        Asked.push_back("import options | " + last.Manifest + " | " + last.Output + " | " + ColourMatchingName(last.Matching));
        return Next(ImportOptions, std::optional<gui::ImportChoice>{});
    }
    bool Confirm(const std::string& question) override {
        // The question is kept alone, without the " | " part that the choosers add.
        Asked.push_back(question);
        return Next(Answers, false);
    }

    std::deque<std::vector<std::string>> FilesToOpen;
    // An empty optional lined up here cancels one call and still lets a later entry answer the
    // next.
    std::deque<std::optional<std::string>> ArchivesToOpen;
    std::deque<std::optional<std::string>> FilesToSave;
    std::deque<std::optional<std::string>> PngsToSave;
    std::deque<std::optional<std::string>> Folders;
    std::deque<std::optional<ColourValue>> Colours;
    std::deque<std::optional<std::string>> ManifestsToOpen;
    std::deque<std::optional<std::string>> SpriteFilesToSave;
    std::deque<std::optional<gui::ImportChoice>> ImportOptions;
    std::deque<bool> Answers;
    // Nothing here empties it, so a test that counts requests in stages has to clear it.
    std::vector<std::string> Asked;

private:
    // Value is deduced from both arguments, so callers must spell out the empty value in the
    // queue's own element type; a bare std::nullopt would not compile.
    template <typename Value>
    static Value Next(std::deque<Value>& lined, Value none) {
        if (lined.empty()) return none;
        // Moved out before pop_front, which destroys the front element.
        Value value = std::move(lined.front());
        lined.pop_front();
        return value;
    }
};

}  // namespace quilmark::testing
