#pragma once

// The input as a file for the readers that take a path or an open file; kept in memory, not on disk.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace quilmark::fuzz {

class MemoryFile {
public:
    MemoryFile() : descriptor_(memfd_create("quilmark-fuzz-input", 0)) {
        if (descriptor_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(descriptor_);
    }
    // Replaces the file's bytes; gives the path to open it by.
    const std::string& Hold(std::span<const std::uint8_t> bytes) {
        if (ftruncate(descriptor_, 0) != 0) std::abort();
        if (!bytes.empty() && pwrite(descriptor_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
            std::abort();
        }
        return path_;
    }

private:
    int descriptor_;
    std::string path_;
};

}  // namespace quilmark::fuzz
