#pragma once

#include <QDir>
#include <functional>
#include <memory>

#include "recording_message_sink.h"
#include "scratch_folder.h"
#include "scripted_choices.h"
#include "module1.h"
#include "shell/display_text.h"
#include "shell/form1.h"
#include "shell/shell_settings.h"

namespace quilmark::testing {

// The working folder for one test: the dialogs' folder lists start there, and shplist.txt is
// saved there.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) : saved_(QDir::currentPath()) { QDir::setCurrent(gui::FromUtf8(path)); }
    ~WorkingFolder() { QDir::setCurrent(saved_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString saved_;
};

// A started main window over its own shared state, with a scratch folder as the program's folder
// and the open dialog's start folder, a recording message sink, scripted choosers, and the recent
// archives kept in a scratch folder of their own (never in the user's settings).
struct Shell {
    ScratchFolder Folder;
    ScratchFolder SettingsFolder;
    Module1 State;
    RecordingMessageSink Messages;
    ScriptedChoices Choices;
    std::unique_ptr<gui::Form1> Form;

    // prepare writes what the start-up is to find in the folder (iconlist.csv, archives).
    explicit Shell(const std::function<void(const ScratchFolder&)>& prepare = {}) {
        if (prepare) prepare(Folder);
        Form = std::make_unique<gui::Form1>(State, Messages, Choices, Settings());
    }

    std::string RecentArchivesFile() const { return SettingsFolder.File("recent.ini"); }
    gui::ShellSettings Settings() const { return {Folder.Path(), Folder.Path(), {"/"}, RecentArchivesFile()}; }
};

}  // namespace quilmark::testing
