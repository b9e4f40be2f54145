#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "shared/progress_window.h"

namespace quilmark {

// One move of the per-file bar: set to Value just before the copy reaches byte Position.
struct BarStep {
    std::int64_t Position = 0;
    int Value = 0;
};

// The per-file bar's moves during one copy of `size` bytes, in order. The copy goes in 8192-byte
// chunks while more than 8192 bytes are left, then in 1024-, 128- and 8-byte chunks on the same
// rule, then byte by byte; each step's bar values count its own chunks from 1. The 8192 and 1024
// steps move the bar before every chunk; the smaller ones only once more than 1024 bytes have gone
// by since the bar last moved, counted in smallStepCounter, which the caller keeps between copies.
class ChunkedCopyBarSteps {
public:
    ChunkedCopyBarSteps(std::int64_t size, std::int16_t& smallStepCounter);
    std::optional<BarStep> Next();

private:
    bool StartNextPhase();

    std::int16_t& smallStepCounter_;
    int phase_ = -1;
    std::int64_t left_;          // bytes not yet assigned to a phase
    std::int64_t position_ = 0;  // where the next chunk starts
    std::int64_t chunksInPhase_ = 0;
    std::int64_t chunksDone_ = 0;
};

// Where a copy takes its bytes from: the next bytes in order, at most maxBytes of them, valid until
// the next call; empty once the source has no more.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::span<const std::uint8_t> NextBytes(std::size_t maxBytes) = 0;
};

// Where a copy puts them: appended in order.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
};

// Copies `size` bytes from source to target, every byte in order, and moves the per-file bar
// (ProgressBar1) exactly as ChunkedCopyBarSteps says. The bytes themselves travel in larger blocks.
// Gives the number of bytes copied, fewer than size only when the source ran out.
std::int64_t ChunkedCopy(ByteSource& source, ByteSink& target, std::int64_t size, std::int16_t& smallStepCounter,
                         ProgressWindow& progress);

}  // namespace quilmark
