/*
 * Turns the text of a folder field into a work folder, decides whether a tool may use it, and
 * words the refusals. The check looks at the folder in two forms, as typed and as resolved on
 * disk, and holds both against the program's folder and the volume roots.
 */
#include "tools/work_folder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "shared/shown_text.h"

namespace quilmark {
namespace {

// Without its trailing separators, except for "/" itself.
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The absolute, link-free form of an existing folder; the lexically cleaned absolute form of one
// that does not exist (yet).
std::string RealFolder(const std::string& folder) {
    char resolved[PATH_MAX];
    // realpath fails for a folder that does not exist; the lexical form then stands in, so that
    // "/tmp/new/../x/" becomes "/tmp/x". The error code keeps absolute() from throwing for a path
    // it cannot resolve.
    if (::realpath(folder.c_str(), resolved) != nullptr) return resolved;
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ignored);
    return WithoutTrailingSeparator(absolute.lexically_normal().string());
}

bool IsVolumeRoot(const std::string& folder, const std::vector<std::string>& volumeRoots) {
    if (folder == "/") return true;
    // Only the roots are stripped here, so folder must come without its trailing "/": "/mnt/usb"
    // matches a root given as "/mnt/usb/", but "/mnt/usb/" would match nothing.
    return std::any_of(volumeRoots.begin(), volumeRoots.end(),
                       [&](const std::string& root) { return WithoutTrailingSeparator(root) == folder; });
}

const char* const kRootOrProgramFolderLine =
    "This folder cannot be a Root-Folder like 'C:' nor can it be the same folder as this program is installed.";

}  // namespace

std::string WorkFolderFromText(const std::string& folderText) { return WithTrailingSeparator(folderText); }

WorkFolderVerdict CheckWorkFolder(const std::string& workFolder, const std::string& appFolder,
                                  const std::vector<std::string>& volumeRoots) {
    if (workFolder == WithTrailingSeparator(appFolder)) return WorkFolderVerdict::Refused;
    const std::string typed = WithoutTrailingSeparator(workFolder);
    const std::string real = RealFolder(workFolder);
    if (IsVolumeRoot(typed, volumeRoots) || IsVolumeRoot(real, volumeRoots)) return WorkFolderVerdict::Refused;
    // An empty appFolder names no folder and is not resolved, so that it cannot match one by
    // chance.
    if (!appFolder.empty() && real == RealFolder(appFolder)) return WorkFolderVerdict::Refused;
    return WorkFolderVerdict::Allowed;
}

std::string ExtractionFolderRefusedMessage(const std::string& workFolder) {
    return std::string("You must have a special folder for extracting files.\r\n") + kRootOrProgramFolderLine +
           "\r\nCurrent Folder = " + ShownName(workFolder);
}

std::string BuildFolderRefusedMessage(const std::string& workFolder) {
    return std::string("You must have a special folder for the files that is used for making Panzer2.dat.\r\n") +
           kRootOrProgramFolderLine + "\r\nCurrent Folder = " + ShownName(workFolder);
}

}  // namespace quilmark
