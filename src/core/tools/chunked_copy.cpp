/*
 * Copies bytes in large blocks while the per-file bar moves as if the copy went in small chunks.
 * ChunkedCopyBarSteps works out the bar's moves from the size alone, and ChunkedCopy plays those
 * that fall inside each block before writing it.
 */
#include "tools/chunked_copy.h"

#include <algorithm>
#include <array>

namespace quilmark {
namespace {

struct Phase {
    std::int64_t ChunkSize;
    std::int64_t Threshold;  // the phase runs while more than this many bytes are left
    bool Throttled;          // moves the bar only after more than kSmallStepSpan bytes
};

constexpr std::array<Phase, 5> kPhases{{
    {8192, 8192, false},
    {1024, 1024, false},
    {128, 128, true},
    {8, 8, true},
    {1, 0, true},
}};
constexpr int kSmallStepSpan = 1024;

constexpr std::size_t kCopyBlock = std::size_t{1} << 20;

}  // namespace

ChunkedCopyBarSteps::ChunkedCopyBarSteps(std::int64_t size, std::int16_t& smallStepCounter)
    : smallStepCounter_(smallStepCounter), left_(std::max<std::int64_t>(size, 0)) {}

bool ChunkedCopyBarSteps::StartNextPhase() {
    if (++phase_ >= static_cast<int>(kPhases.size())) return false;
    const Phase& phase = kPhases[static_cast<std::size_t>(phase_)];
    chunksDone_ = 0;
    // A size of 10001 gives one chunk of 8192 (1809 left), one of 1024 (785 left), six of 128 (17
    // left), two of 8 and one single byte.
    chunksInPhase_ = left_ > phase.Threshold ? left_ / phase.ChunkSize : 0;
    left_ -= chunksInPhase_ * phase.ChunkSize;
    return true;
}

std::optional<BarStep> ChunkedCopyBarSteps::Next() {
    while (true) {
        // A loop, not an if, because a phase can have no chunks at all.
        while (chunksDone_ >= chunksInPhase_) {
            if (!StartNextPhase()) return std::nullopt;
        }
        const Phase& phase = kPhases[static_cast<std::size_t>(phase_)];
        ++chunksDone_;
        const BarStep step{position_, static_cast<int>(chunksDone_ * phase.ChunkSize)};
        position_ += phase.ChunkSize;
        if (!phase.Throttled) return step;
        smallStepCounter_ = static_cast<std::int16_t>(smallStepCounter_ + phase.ChunkSize);
        // From 0, eight chunks of 128 bytes make 1024 and leave the bar alone; the next chunk, of
        // whatever size, moves it.
        if (smallStepCounter_ > kSmallStepSpan) {
            smallStepCounter_ = 0;
            return step;
        }
    }
}

std::int64_t ChunkedCopy(ByteSource& source, ByteSink& target, std::int64_t size, std::int16_t& smallStepCounter,
                         ProgressWindow& progress) {
    ChunkedCopyBarSteps steps(size, smallStepCounter);
    std::optional<BarStep> step = steps.Next();
    std::int64_t copied = 0;
    while (copied < size) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(size - copied, kCopyBlock));
        const std::span<const std::uint8_t> block = source.NextBytes(wanted);
        // The source ran out early; the caller learns of it from the smaller count returned.
        if (block.empty()) break;
        const std::int64_t blockEnd = copied + static_cast<std::int64_t>(block.size());
        // The bar announces each chunk before its bytes go, as a chunk-by-chunk copy would.
        while (step && step->Position < blockEnd) {
            progress.SetBarValue(ProgressBarId::CurrentFile, step->Value);
            step = steps.Next();
        }
        target.Write(block);
        copied = blockEnd;
    }
    return copied;
}

}  // namespace quilmark
