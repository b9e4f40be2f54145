/*
 * Compares byte ranges of two files through buffered windows, spread over several threads.
 * SameRanges cuts the pairs into stretches, and each thread takes the next free stretch until none
 * is left. For each stretch it opens two windows and hands them to SameBytes, which steps through
 * a pair in whatever pieces both windows can give. The threads share the result list, the failure
 * list and the stretch counter, but no window.
 */
#include "reports/byte_window.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>

#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {
namespace {

// The least that a refill asks for, so that many small reads in order do not each go to the file.
constexpr std::size_t kReadAhead = 128 * 1024;
constexpr std::size_t kWindowSize = std::size_t{1} << 20;

}  // namespace

ByteWindow::ByteWindow(const InputFile& file, std::size_t size) : file_(file), buffer_(size) {}

std::span<const std::uint8_t> ByteWindow::At(std::int64_t offset, std::size_t maxBytes) {
    // A new window has start_ and filled_ at 0, so its first call always refills. Asking for 10
    // bytes at 0 reads 128 KiB; asking for 10 at 131070 then gives the 2 bytes left, and the
    // caller asks again from 131072, which refills.
    if (offset < start_ || offset >= start_ + static_cast<std::int64_t>(filled_)) {
        // What is asked for, and a little beyond for the pieces that follow in order; not a
        // whole buffer, which a walk that jumps about would read mostly for nothing.
        const std::size_t wanted = std::min(buffer_.size(), std::max(maxBytes, kReadAhead));
        start_ = offset;
        filled_ = file_.ReadAt(offset, std::span(buffer_.data(), wanted));
    }
    const auto from = static_cast<std::size_t>(offset - start_);
    return {buffer_.data() + from, std::min(maxBytes, filled_ - from)};
}

bool SameBytes(ByteWindow& a, std::int64_t offsetA, ByteWindow& b, std::int64_t offsetB, std::int64_t count) {
    std::int64_t done = 0;
    while (done < count) {
        const auto left = static_cast<std::size_t>(std::min<std::int64_t>(count - done, std::int64_t{1} << 30));
        const std::span<const std::uint8_t> bytesA = a.At(offsetA + done, left);
        // No more is asked of b than a gave, but at least one byte, so that an empty answer means
        // b's file has ended.
        const std::span<const std::uint8_t> bytesB = b.At(offsetB + done, std::max<std::size_t>(bytesA.size(), 1));
        for (const ByteWindow* ended : {bytesA.empty() ? &a : nullptr, bytesB.empty() ? &b : nullptr}) {
            if (ended) {
                throw QuilmarkError(ShownName(ended->File().Path()) +
                                    ": the file ends inside an entry; it was cut since its directory was read");
            }
        }
        // The windows may give pieces of different length. Both sides advance by the shorter one,
        // which keeps them at the same place in their ranges.
        const std::size_t step = std::min(bytesA.size(), bytesB.size());
        if (std::memcmp(bytesA.data(), bytesB.data(), step) != 0) return false;
        done += static_cast<std::int64_t>(step);
    }
    return true;
}

std::vector<bool> SameRanges(const InputFile& a, const InputFile& b, std::span<const RangePair> pairs, unsigned threads,
                             const ThreadStarter& start) {
    std::vector<char> same(pairs.size(), 0);  // not vector<bool>: threads write neighbouring items
    std::int64_t total = 0;
    for (const RangePair& pair : pairs) total += pair.Count;
    // One stretch of pairs a thread; each ends where its share of the bytes is reached, the last
    // takes the rest.
    struct Stretch {
        std::size_t First = 0;
        std::size_t End = 0;
    };
    const unsigned stretchCount = std::max(threads, 1u);
    std::vector<Stretch> stretches;
    std::int64_t done = 0;
    for (unsigned t = 0; t < stretchCount; ++t) {
        Stretch stretch{stretches.empty() ? 0 : stretches.back().End, 0};
        stretch.End = stretch.First;
        // The shares are running totals. Pairs of 10, 50 and 40 bytes on two threads give a first
        // share of 50: the first stretch takes 10 and 50, the second takes 40. One large pair can
        // leave later stretches empty.
        const std::int64_t share = total * (t + 1) / static_cast<std::int64_t>(stretchCount);
        while (stretch.End < pairs.size() && (done < share || t + 1 == stretchCount)) done += pairs[stretch.End++].Count;
        stretches.push_back(stretch);
    }
    std::vector<std::exception_ptr> failures(stretches.size());
    std::atomic<std::size_t> nextStretch{0};
    const auto work = [&] {
        for (std::size_t s = nextStretch++; s < stretches.size(); s = nextStretch++) {
            try {
                // At changes the window's buffer and position, so windows must not be shared
                // between threads.
                ByteWindow windowA(a, kWindowSize);
                ByteWindow windowB(b, kWindowSize);
                for (std::size_t k = stretches[s].First; k < stretches[s].End; ++k) {
                    same[k] = SameBytes(windowA, pairs[k].OffsetA, windowB, pairs[k].OffsetB, pairs[k].Count) ? 1 : 0;
                }
            } catch (...) {
                // An exception that left a thread's function would end the program; it is kept for
                // the calling thread, and the other stretches still run.
                failures[s] = std::current_exception();
            }
        }
    };
    {
        // This thread works too; where the system starts fewer threads, those that run do it all.
        WorkerThreads helpers(static_cast<int>(stretchCount) - 1, work, start);
        work();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    return {same.begin(), same.end()};
}

}  // namespace quilmark
