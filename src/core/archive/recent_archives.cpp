/*
 * Builds a list by offering paths one by one to AddIfNew, which drops empty, repeated and surplus
 * ones, so the order of offering decides which survive.
 */
#include "archive/recent_archives.h"

#include <algorithm>
#include <filesystem>

namespace quilmark {

namespace {

std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

void AddIfNew(std::vector<std::string>& list, const std::string& path) {
    if (path.empty() || list.size() >= kRecentArchiveCount) return;
    // The normal form is also what gets stored: "/a/./b.dat" and "/a//b.dat" both become
    // "/a/b.dat".
    const std::string normal = Normal(path);
    if (std::find(list.begin(), list.end(), normal) == list.end()) list.push_back(normal);
}

}  // namespace

std::vector<std::string> WithRecentArchive(const std::vector<std::string>& recent, const std::string& archivePath) {
    std::vector<std::string> list;
    // Offered before the others, so its earlier place is the repetition that gets dropped.
    AddIfNew(list, archivePath);
    for (const std::string& path : recent) AddIfNew(list, path);
    return list;
}

std::vector<std::string> TidyRecentArchives(const std::vector<std::string>& kept) {
    std::vector<std::string> list;
    for (const std::string& path : kept) AddIfNew(list, path);
    return list;
}

}  // namespace quilmark
