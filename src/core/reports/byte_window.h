#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "shared/worker_threads.h"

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

// Two ranges to compare, one in each file.
struct RangePair {
    std::int64_t OffsetA = 0;
    std::int64_t OffsetB = 0;
    std::int64_t Count = 0;
};

// For each pair, whether its two ranges hold the same bytes. The pairs are cut into up to
// `threads` stretches of about equal bytes, each compared by one thread through two windows of
// its own, on up to `threads` threads, so that comparing costs no more than reading both files
// once. Where the system starts fewer threads (start refuses), those that run do every stretch.
// Throws QuilmarkError naming the file when one ends first or cannot be read.
std::vector<bool> SameRanges(const InputFile& a, const InputFile& b, std::span<const RangePair> pairs, unsigned threads,
                             const ThreadStarter& start = StartThread);

// True when count bytes from offsetA in a and from offsetB in b are the same, read through the two
// windows; stops at the first difference. Throws QuilmarkError naming the file when one ends first.
bool SameBytes(ByteWindow& a, std::int64_t offsetA, ByteWindow& b, std::int64_t offsetB, std::int64_t count);

}  // namespace quilmark
