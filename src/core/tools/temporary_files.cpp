/*
 * Makes names for temporary files that carry the id of the process writing them, and deletes those
 * whose process has ended. TemporaryFileOwner reads the id back out of a name, so it must change
 * together with NewTemporaryPath. Tidying skips whatever it can't open, parse or delete, and
 * reports no error.
 */
#include "tools/temporary_files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quilmark {
namespace {

constexpr std::string_view kPrefix = ".quilmark-";
constexpr std::string_view kSuffix = ".tmp";

std::atomic<unsigned> temporaryNumber{0};

bool AllDigits(std::string_view text) {
    // Ten digits are enough for the largest id, 2147483647.
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Signal 0 only tests for the process; an error other than ESRCH, such as EPERM for another user's
// process, counts as running, so its file stays.
bool ProcessRuns(long id) { return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH; }

}  // namespace

std::string NewTemporaryPath(const std::string& folder) {
    return folder + std::string(kPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(temporaryNumber.fetch_add(1)) + std::string(kSuffix);
}

long TemporaryFileOwner(std::string_view fileName) {
    if (!fileName.starts_with(kPrefix) || !fileName.ends_with(kSuffix)) return 0;
    const std::string_view middle = fileName.substr(kPrefix.size(), fileName.size() - kPrefix.size() - kSuffix.size());
    const auto dash = middle.find('-');
    if (dash == std::string_view::npos || !AllDigits(middle.substr(0, dash)) || !AllDigits(middle.substr(dash + 1))) {
        return 0;
    }
    long id = 0;
    for (char c : middle.substr(0, dash)) id = id * 10 + (c - '0');
    // For ".quilmark-123-4.tmp" the middle is "123-4" and the result 123.
    return id <= 0x7FFFFFFF ? id : 0;  // no process id is larger
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!listing) return 0;
    const int folderDescriptor = ::dirfd(listing.get());
    int removed = 0;
    while (const dirent* item = ::readdir(listing.get())) {
        const long owner = TemporaryFileOwner(item->d_name);
        // Zero must be ruled out first: kill() would take it as the caller's own process group.
        if (owner <= 0 || ProcessRuns(owner)) continue;
        struct stat info {};
        if (::fstatat(folderDescriptor, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        if (::unlinkat(folderDescriptor, item->d_name, 0) == 0) ++removed;
    }
    return removed;
}

void RemoveStaleTemporaryFilesOnce(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> tidied;
    {
        // The lock covers only the set, so another caller may return while the folder is still
        // being tidied.
        const std::lock_guard lock(mutex);
        if (!tidied.insert(folder).second) return;
    }
    RemoveStaleTemporaryFiles(folder);
}

}  // namespace quilmark
