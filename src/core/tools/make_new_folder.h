#pragma once

#include <optional>
#include <string>

namespace quilmark {

// Creates the folder workFolder + typedName, the name exactly as typed, and gives its path.
// Nothing happens, and nothing is given, when the name is empty or all blanks. Throws
// FolderCreationError, carrying the system's error number, when the folder cannot be made.
std::optional<std::string> MakeNewFolder(const std::string& workFolder, const std::string& typedName);

// What the user is told when making the folder (or moving the folder list into it) failed: the
// error number, then what it means for which path (the details line is left out when empty).
std::string FolderCreationFailedMessage(int errorNumber, const std::string& details = {});

}  // namespace quilmark
