#include "reports/byte_window.h"

#include <algorithm>
#include <cstring>

#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {
namespace {

constexpr std::size_t kReadAhead = 128 * 1024;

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

}  // namespace quilmark
