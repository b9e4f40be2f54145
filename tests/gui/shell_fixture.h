#pragma once

#include <QDir>
#include <functional>
#include <memory>

#include "recording_message_sink.h"
#include "scratch_folder.h"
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
// and the open dialog's start folder, and a recording message sink.
struct Shell {
    ScratchFolder Folder;
    Module1 State;
    RecordingMessageSink Messages;
    std::unique_ptr<gui::Form1> Form;

    // prepare writes what the start-up is to find in the folder (iconlist.csv, archives).
    explicit Shell(const std::function<void(const ScratchFolder&)>& prepare = {}) {
        if (prepare) prepare(Folder);
        Form = std::make_unique<gui::Form1>(State, Messages, Settings());
    }

    gui::ShellSettings Settings() const { return {Folder.Path(), Folder.Path(), {"/"}}; }
};

}  // namespace quilmark::testing
