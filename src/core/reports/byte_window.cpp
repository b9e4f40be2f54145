#include "reports/byte_window.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {
namespace {

constexpr std::size_t kReadAhead = 128 * 1024;
constexpr std::size_t kWindowSize = std::size_t{1} << 20;

}  // namespace

ByteWindow::ByteWindow(const InputFile& file, std::size_t size) : file_(file), buffer_(size) {}

std::span<const std::uint8_t> ByteWindow::At(std::int64_t offset, std::size_t maxBytes) {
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
        const std::span<const std::uint8_t> bytesB = b.At(offsetB + done, std::max<std::size_t>(bytesA.size(), 1));
        for (const ByteWindow* ended : {bytesA.empty() ? &a : nullptr, bytesB.empty() ? &b : nullptr}) {
            if (ended) {
                throw QuilmarkError(ShownName(ended->File().Path()) +
                                    ": the file ends inside an entry; it was cut since its directory was read");
            }
        }
        const std::size_t step = std::min(bytesA.size(), bytesB.size());
        if (std::memcmp(bytesA.data(), bytesB.data(), step) != 0) return false;
        done += static_cast<std::int64_t>(step);
    }
    return true;
}

std::vector<bool> SameRanges(const InputFile& a, const InputFile& b, std::span<const RangePair> pairs, unsigned threads) {
    std::vector<char> same(pairs.size(), 0);  // not vector<bool>: threads write neighbouring items
    std::int64_t total = 0;
    for (const RangePair& pair : pairs) total += pair.Count;
    std::vector<std::exception_ptr> failures(std::max(threads, 1u));
    const auto compare = [&](unsigned stretch, std::size_t first, std::size_t end) {
        try {
            ByteWindow windowA(a, kWindowSize);
            ByteWindow windowB(b, kWindowSize);
            for (std::size_t k = first; k < end; ++k) {
                same[k] = SameBytes(windowA, pairs[k].OffsetA, windowB, pairs[k].OffsetB, pairs[k].Count) ? 1 : 0;
            }
        } catch (...) {
            failures[stretch] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    std::size_t first = 0;
    std::int64_t done = 0;
    for (unsigned t = 0; t < failures.size(); ++t) {
        // Each stretch ends where its share of the bytes is reached; the last takes the rest.
        std::size_t end = first;
        const std::int64_t share = total * (t + 1) / static_cast<std::int64_t>(failures.size());
        while (end < pairs.size() && (done < share || t + 1 == failures.size())) done += pairs[end++].Count;
        if (t + 1 == failures.size()) {
            compare(t, first, end);  // this thread takes the last stretch itself
        } else if (end > first) {
            workers.emplace_back(compare, t, first, end);
        }
        first = end;
    }
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    return {same.begin(), same.end()};
}

}  // namespace quilmark
