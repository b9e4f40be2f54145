/*
 * Gives a test a folder of its own on disk, and the means to fill it and look into it. The
 * constructor makes the folder and the destructor removes it, so paths handed out by File and
 * Write are good only while the object lives. Bytes and the Append functions build contents for
 * Write; ReadAll and FolderNames read back what the tested code left behind.
 */
#include "scratch_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "shared/little_endian.h"

namespace quilmark::testing {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quilmark-test-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Tests may leave write-protected files and folders behind; give them back first. Links are
    // not followed: one to /dev/null would change the device's permissions.
    for (const auto& item : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        if (item.is_symlink(ignored)) continue;
        // The iterator enters a folder only when it moves on, after this call, so a locked folder
        // can be opened by then.
        std::filesystem::permissions(item.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::File(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string ScratchFolder::Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    const std::string path = File(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this check covers it too.
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
    return Write(name, Bytes(bytes));
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    // The directory iterator promises no order, so tests could not compare the list unsorted.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    std::uint8_t raw[4];
    // Lowest byte first: 258 is appended as 2, 1, 0, 0.
    WriteInt32LE(raw, value);
    bytes.insert(bytes.end(), raw, raw + 4);
}

void AppendInt16(std::vector<std::uint8_t>& bytes, std::int16_t value) {
    std::uint8_t raw[2];
    WriteInt16LE(raw, value);
    bytes.insert(bytes.end(), raw, raw + 2);
}

}  // namespace quilmark::testing
