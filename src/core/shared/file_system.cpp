/*
 * Answers questions about paths, creates folders, deletes files and lists mounted volumes through
 * POSIX calls. Where a second system call follows a failed one, the first errno is kept, so
 * messages tell the original cause. MountedVolumeRoots reads /proc/mounts, decodes each mount
 * point with UnescapeMountPoint and lets IsUserVolume sort out system mounts.
 */
#include "shared/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/binary_file.h"
#include "shared/shown_text.h"

namespace quilmark {

std::string NotAFileMessage(const std::string& path) { return ShownName(path) + " is not a file"; }

std::string NotAFolderMessage(const std::string& path) { return ShownName(path) + " is not a folder"; }

// stat follows links, so a link to a regular file counts, and a dangling link does not.
bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::int64_t FileLength(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw QuilmarkError(ShownName(path) + ": cannot read: " + SystemErrorText(errno));
    if (!S_ISREG(info.st_mode)) throw QuilmarkError(NotAFileMessage(path));
    return info.st_size;
}

void CreateFolder(const std::string& path) {
    // Creating without asking first leaves no gap in which another process could make the folder
    // unnoticed; that case arrives as EEXIST. The umask narrows the 0777.
    if (::mkdir(path.c_str(), 0777) == 0) return;
    const int error = errno;
    struct stat info {};
    // EEXIST also comes when a file has the name, so only a folder, or a link to one, counts as
    // success. The stat may overwrite errno, which is why error was saved.
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    throw FolderCreationError(ShownName(path) + ": cannot create the folder: " + SystemErrorText(error), error);
}

void ForceDeleteFile(const std::string& path) {
    // A file that is already gone counts as deleted.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
    // A write-protected file in a folder we may write to goes after its protection is lifted.
    const int firstError = errno;
    if (::chmod(path.c_str(), 0600) == 0 && ::unlink(path.c_str()) == 0) return;
    // Reports why the first unlink failed, not what chmod or the second attempt said.
    throw QuilmarkError(ShownName(path) + ": cannot delete: " + SystemErrorText(firstError));
}

std::string WithTrailingSeparator(const std::string& folder) {
    // The empty check must come first, since back() is undefined on an empty string; an empty
    // folder gives "/".
    if (!folder.empty() && folder.back() == '/') return folder;
    return folder + "/";
}

// A path that ends in "/" gives an empty name.
std::string LastPathPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like an unset one.
    if (home != nullptr && *home != '\0') return home;
    return "/";
}

namespace {

// /proc/mounts writes blanks and a few other characters in mount points as octal escapes.
std::string UnescapeMountPoint(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash counts as an escape only with three octal digits behind it, otherwise it is
        // kept as it stands. "My\040Disk" becomes "My Disk": octal 040 is 32, the blank. Skipping
        // 3 here and 1 in the loop passes the whole escape.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool IsUserVolume(const std::string& mountPoint, const std::string& type) {
    static const char* const kPseudoTypes[] = {"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2",
                                               "securityfs", "pstore", "debugfs", "tracefs", "mqueue", "hugetlbfs",
                                               "configfs", "fusectl", "bpf", "autofs", "binfmt_misc", "overlay",
                                               "nsfs", "efivarfs", "rpc_pipefs", "squashfs", "ramfs"};
    for (const char* pseudo : kPseudoTypes) {
        if (type == pseudo) return false;
    }
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"}) {
        const std::string p = prefix;
        // The added "/" limits the match to whole path parts: "/dev/shm" is left out, but
        // "/development" is not. rfind from position 0 tests only the start.
        if (mountPoint == p || mountPoint.rfind(p + "/", 0) == 0) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> MountedVolumeRoots() {
    // "/" is there from the start, so the result is never empty, even when /proc/mounts cannot be
    // opened.
    std::vector<std::string> roots{"/"};
    std::ifstream mounts("/proc/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        mountPoint = UnescapeMountPoint(mountPoint);
        if (mountPoint == "/" || !IsUserVolume(mountPoint, type)) continue;
        // A mount point may occur on several lines when mounts are stacked; it is listed once.
        if (std::find(roots.begin(), roots.end(), mountPoint) == roots.end()) roots.push_back(mountPoint);
    }
    // Sorting begins at the second element, so "/" keeps its place.
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

}  // namespace quilmark
