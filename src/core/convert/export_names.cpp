/*
 * Makes the names an export gives its files and folders out of archive entries, stems and picture
 * numbers. Folder names are compared without regard to letter case but handed out in the spelling
 * of their stem.
 */
#include "convert/export_names.h"

#include <cstdio>
#include <set>

#include "shared/latin1_text.h"

namespace quilmark {

namespace {

// Folds case by way of Latin-1; text that does not fit into it is compared as it stands.
std::string FoldedCase(const std::string& utf8) {
    const std::optional<std::string> latin1 = Utf8ToLatin1(utf8);
    return latin1 ? Latin1UpperText(*latin1) : utf8;
}

}  // namespace

std::string FileStem(const DatEntry& entry) {
    std::string stem = Latin1ToUtf8(EntryFileName(entry));
    stem = stem.substr(0, stem.find('.'));
    for (char& c : stem) {
        if (c == '/') c = '_';
    }
    return stem.empty() ? "unnamed" : stem;
}

std::string PictureFileName(const std::string& stem, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return stem + "_" + digits + ".png";
}

std::string ManifestFileName(const std::string& stem) { return stem + ".json"; }

std::vector<std::string> DistinctFolderNames(const std::vector<std::string>& stems) {
    std::set<std::string> ownStems;
    for (const std::string& stem : stems) ownStems.insert(FoldedCase(stem));
    std::set<std::string> taken;
    std::vector<std::string> folders;
    for (const std::string& stem : stems) {
        const auto isFree = [&](const std::string& name) { return taken.count(FoldedCase(name)) == 0; };
        std::string folder = stem;
        for (int suffix = 2; !isFree(folder); ++suffix) {
            const std::string candidate = stem + "-" + std::to_string(suffix);
            // A candidate that is some entry's own stem is passed over, which leaves folder taken
            // and the loop running: for "A", "a" and "a-2" the second becomes "a-3" and the third
            // keeps "a-2".
            if (ownStems.count(FoldedCase(candidate)) == 0) folder = candidate;
        }
        taken.insert(FoldedCase(folder));
        folders.push_back(folder);
    }
    return folders;
}

}  // namespace quilmark
