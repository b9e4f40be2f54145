#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quilmark {

class InputFile;

// Reads a file through one buffer that is refilled from wherever a read falls outside it, so that
// a walk through the file in order reads every byte once, in blocks of 128 KiB or more, whatever
// the sizes of the pieces asked for, and a walk that jumps about reads little more than it asks.
class ByteWindow {
public:
    ByteWindow(const InputFile& file, std::size_t size);

    // Up to maxBytes from offset on, valid until the next call; fewer where the buffer or the
    // file ends, empty at or past the file's end.
    std::span<const std::uint8_t> At(std::int64_t offset, std::size_t maxBytes);

    const InputFile& File() const { return file_; }

private:
    const InputFile& file_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t start_ = 0;
    std::size_t filled_ = 0;
};

// True when count bytes from offsetA in a and from offsetB in b are the same, read through the two
// windows; stops at the first difference. Throws QuilmarkError naming the file when one ends first.
bool SameBytes(ByteWindow& a, std::int64_t offsetA, ByteWindow& b, std::int64_t offsetB, std::int64_t count);

}  // namespace quilmark
