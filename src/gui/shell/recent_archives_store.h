#pragma once

#include <string>
#include <vector>

namespace quilmark::gui {

// Where the recent archives are kept between runs: a settings file of their own (QSettings in INI
// form), the only thing the program keeps. Without a file the list lives for the run only.
class RecentArchivesStore {
public:
    explicit RecentArchivesStore(std::string file) : file_(std::move(file)) {}

    // The list as kept, tidied; empty when there is none or it cannot be read.
    std::vector<std::string> Load() const;

    // Keeps the list. Gives the message for the user when the file cannot be written, else "".
    std::string Save(const std::vector<std::string>& recent) const;

    // The file of the program's own settings: in the user's configuration folder.
    static std::string UserFile();

private:
    std::string file_;
};

}  // namespace quilmark::gui
