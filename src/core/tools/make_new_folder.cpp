/*
 * Makes a folder from a typed name and words the message for a failure.
 */
#include "tools/make_new_folder.h"

#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"

namespace quilmark {

std::optional<std::string> MakeNewFolder(const std::string& workFolder, const std::string& typedName) {
    if (TrimBlanks(typedName).empty()) return std::nullopt;
    // Blanks are trimmed only for the test above, so " maps" keeps its blank. No separator is
    // added; workFolder must end with one.
    const std::string path = workFolder + typedName;
    CreateFolder(path);
    return path;
}

std::string FolderCreationFailedMessage(int errorNumber, const std::string& details) {
    std::string message =
        "Problem encountered while trying to make new Folder. The error reported from Windows is: Error Number: " +
        SignPadded(errorNumber);
    if (!details.empty()) message += "\r\n" + details;
    return message;
}

}  // namespace quilmark
