#include "tools/folder_files.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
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

std::vector<FolderFile> ListFolderFiles(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) throw QuilmarkError(ShownName(folder) + ": cannot list the folder: " + SystemErrorText(errno));
    const int folderDescriptor = ::dirfd(listing.get());

    struct Listed {
        std::string Key;
        FolderFile File;
    };
    std::vector<Listed> listed;
    while (true) {
        errno = 0;
        const dirent* item = ::readdir(listing.get());
        if (item == nullptr) {
            if (errno != 0) throw QuilmarkError(ShownName(folder) + ": cannot list the folder: " + SystemErrorText(errno));
            break;
        }
        const std::string name = item->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (item->d_type == DT_DIR) continue;
        struct stat info {};
        // A link counts as what it points to; one that points nowhere is no file, nor is a name
        // that went away meanwhile.
        if (::fstatat(folderDescriptor, item->d_name, &info, 0) != 0) {
            if (errno == ENOENT || errno == ELOOP) continue;
            throw QuilmarkError(ShownName(WithTrailingSeparator(folder) + name) + ": cannot read: " +
                                SystemErrorText(errno));
        }
        if (!S_ISREG(info.st_mode)) continue;
        listed.push_back({FolderOrderKey(name), {name, static_cast<std::int64_t>(info.st_size)}});
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        if (a.Key != b.Key) return a.Key < b.Key;
        return a.File.Name < b.File.Name;
    });
    std::vector<FolderFile> files;
    files.reserve(listed.size());
    for (Listed& item : listed) files.push_back(std::move(item.File));
    return files;
}

}  // namespace quilmark
