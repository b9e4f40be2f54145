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
    bool Confirm(const std::string& question) override {
        Asked.push_back(question);
        return Next(Answers, false);
    }

    std::deque<std::vector<std::string>> FilesToOpen;
    std::deque<std::optional<std::string>> ArchivesToOpen;
    std::deque<std::optional<std::string>> FilesToSave;
    std::deque<bool> Answers;
    std::vector<std::string> Asked;

private:
    template <typename Value>
    static Value Next(std::deque<Value>& lined, Value none) {
        if (lined.empty()) return none;
        Value value = std::move(lined.front());
        lined.pop_front();
        return value;
    }
};

}  // namespace quilmark::testing
