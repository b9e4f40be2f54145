/*
 * Lists the files directly inside a folder in an order that ignores letter case, and tells which
 * names it left out and why. ListFolderFiles asks the system about the names one by one and
 * gathers listed and left-out ones in a single vector. That vector is sorted once by
 * FolderOrderKey and then split, which gives both result lists the same order.
 */
#include "tools/folder_files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {

std::string FolderOrderKey(const std::string& name) {
    if (const std::optional<std::string> latin1 = FileNameAsLatin1(name)) return Latin1UpperText(*latin1);
    // Beyond Latin-1 such a name cannot go into an archive anyway; ASCII letters still fold.
    return Latin1UpperText(name);
}

namespace {

// What a name that is neither a file nor a folder stands for.
std::string KindOfNoFile(const struct stat& info) {
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    return "no file";
}

}  // namespace

FolderListing ListFolderFiles(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) throw QuilmarkError(ShownName(folder) + ": cannot list the folder: " + SystemErrorText(errno));
    // The descriptor belongs to the open listing and is closed with it, so it must not be closed
    // separately.
    const int folderDescriptor = ::dirfd(listing.get());

    struct Listed {
        std::string Key;
        FolderFile File;
        std::string LeftOutReason;  // empty for a file that is listed
    };
    std::vector<Listed> listed;
    while (true) {
        // readdir gives null both at the end and on failure, and only errno tells them apart. It
        // is cleared in each round because the calls below may have set it.
        errno = 0;
        const dirent* item = ::readdir(listing.get());
        if (item == nullptr) {
            if (errno != 0) throw QuilmarkError(ShownName(folder) + ": cannot list the folder: " + SystemErrorText(errno));
            break;
        }
        const std::string name = item->d_name;
        if (name.empty() || name[0] == '.') continue;
        // Saves a system call where the type is known. Some file systems report no type, and a
        // link shows as a link, so the S_ISDIR test below is still needed.
        if (item->d_type == DT_DIR) continue;
        const auto isLink = [&] {
            struct stat link {};
            return ::fstatat(folderDescriptor, item->d_name, &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode);
        };
        const auto leaveOut = [&](const std::string& reason) {
            listed.push_back({FolderOrderKey(name), {name, 0}, reason});
        };
        struct stat info {};
        // A link counts as what it points to. A name that went away meanwhile is no longer there
        // to be named.
        if (::fstatat(folderDescriptor, item->d_name, &info, 0) != 0) {
            // Kept at once, because isLink makes a system call of its own that can change errno.
            const int error = errno;
            // ENOENT can mean a link without a target or a name removed since it was read; isLink
            // decides which.
            if ((error == ENOENT || error == ELOOP) && isLink()) {
                leaveOut(error == ENOENT ? "it is a link that leads nowhere"
                                         : "it is a link that leads round in a circle");
                continue;
            }
            if (error == ENOENT) continue;
            throw QuilmarkError(ShownName(WithTrailingSeparator(folder) + name) + ": cannot read: " +
                                SystemErrorText(error));
        }
        if (S_ISDIR(info.st_mode)) continue;
        if (!S_ISREG(info.st_mode)) {
            leaveOut((isLink() ? "it is a link to " : "it is ") + KindOfNoFile(info));
            continue;
        }
        listed.push_back({FolderOrderKey(name), {name, static_cast<std::int64_t>(info.st_size)}, {}});
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        // "a.txt" and "A.TXT" have equal keys, so their bytes decide and "A.TXT" comes first,
        // whatever order readdir gave.
        if (a.Key != b.Key) return a.Key < b.Key;
        return a.File.Name < b.File.Name;
    });
    FolderListing result;
    for (Listed& item : listed) {
        if (item.LeftOutReason.empty()) {
            result.Files.push_back(std::move(item.File));
        } else {
            result.LeftOut.push_back({std::move(item.File.Name), std::move(item.LeftOutReason)});
        }
    }
    return result;
}

}  // namespace quilmark
