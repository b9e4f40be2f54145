#pragma once

#include <string>
#include <vector>

namespace quilmark::gui {

// What the main window's start-up takes from the machine. Tests put their own folders here.
struct ShellSettings {
    std::string AppFolder;         // the program file's folder, where iconlist.csv is looked for
    std::string OpenDialogFolder;  // where the open dialog's folder list starts
    std::vector<std::string> Drives;
    // Where the recent archives are kept between runs; empty: for this run only.
    std::string RecentArchivesFile;

    // The program's folder, the user's home folder, the mounted volumes and the user's settings.
    static ShellSettings FromSystem();
};

}  // namespace quilmark::gui
