/*
 * Finds an archive in a folder whatever the letter case of its name. The exact path is tried
 * first, and the folder is searched only when that fails.
 */
#include "archive/archive_path.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "shared/file_system.h"

namespace quilmark {

namespace {

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // Folds only a to z: 'a' (97) becomes 'A' (65), while bytes above ASCII must match exactly.
    const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string ArchivePathInFolder(const std::string& folder, const std::string& datName) {
    const std::string exact = WithTrailingSeparator(folder) + datName;
    if (FileExists(exact)) return exact;

    std::optional<std::string> found;
    std::error_code error;
    // A folder that cannot be read ends the loop without throwing, and the exact path is returned.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!SameIgnoringAsciiCase(name, datName)) continue;
        const std::string candidate = WithTrailingSeparator(folder) + name;
        // Directory order is unspecified, so the smallest path is kept to give the same answer
        // every time.
        if (FileExists(candidate) && (!found || candidate < *found)) found = candidate;
    }
    return found.value_or(exact);
}

}  // namespace quilmark
