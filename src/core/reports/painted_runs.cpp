/*
 * Records what a picture paints as runs of pixels and counts the pixels in which two such records
 * differ, without building either picture. Solid lines become runs with one index, literal pixels
 * become runs that point into a shared byte store, and neighbouring pieces of the same sort are
 * joined. PixelsThatDiffer relies on the runs lying in rising order of row and column.
 */
#include "reports/painted_runs.h"

#include <algorithm>

namespace quilmark {

bool PaintedRuns::Visible(int column, int row, int count) const {
    // A piece that crosses an edge is refused whole, not clipped: at width 10, column 8 with 3
    // pixels would end at 11 and is dropped.
    return row >= 0 && row < height_ && column >= 0 && count > 0 && column + count <= width_;
}

bool PaintedRuns::Continues(int column, int row) const {
    return !runs_.empty() && runs_.back().Row == row && runs_.back().Column + runs_.back().Length == column;
}

bool PaintedRuns::Keeps(std::size_t moreBytes) {
    // The flag stays set once the limit is passed, so no later run is added, even a small one.
    if (runs_.size() * sizeof(Run) + literals_.size() + moreBytes > kMaxKeptBytes) overflowed_ = true;
    return !overflowed_;
}

void PaintedRuns::HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) {
    if (!Visible(columnStart, row, columnEnd - columnStart)) return;
    const int count = columnEnd - columnStart;
    // Joining needs no new memory, so it skips the limit. columnEnd is exclusive: 3 to 7 followed
    // by 7 to 9 becomes one run of 6.
    if (Continues(columnStart, row) && runs_.back().Literal < 0 && runs_.back().Index == index) {
        runs_.back().Length += count;
        return;
    }
    if (Keeps(sizeof(Run))) runs_.push_back({row, columnStart, count, -1, index});
}

void PaintedRuns::PaintLiteral(int column, int row, const std::uint8_t* indices, int count) {
    if (!Visible(column, row, count)) return;
    const bool continues = Continues(column, row) && runs_.back().Literal >= 0;
    if (!Keeps(static_cast<std::size_t>(count) + (continues ? 0 : sizeof(Run)))) return;
    if (!continues) {
        runs_.push_back({row, column, 0, static_cast<std::int32_t>(literals_.size()), 0});
    }
    // A run's literals must lie together. They do, because only the last run is ever extended and
    // solid runs store none, so its bytes are at the end of the store.
    literals_.insert(literals_.end(), indices, indices + count);
    runs_.back().Length += count;
}

std::int64_t PixelsThatDiffer(const PaintedRuns& a, const PaintedRuns& b) {
    // Two cursors walk the runs in painting order; a stretch where only one side paints differs
    // whole, a stretch where both paint differs where the indices do.
    std::size_t runA = 0, runB = 0;
    std::int32_t offsetA = 0, offsetB = 0;
    std::int64_t differ = 0;
    const auto position = [](const PaintedRuns::Run& run, std::int32_t offset) {
        return std::pair{run.Row, run.Column + offset};
    };
    const auto advance = [](const PaintedRuns& side, std::size_t& run, std::int32_t& offset, std::int32_t count) {
        offset += count;
        if (offset == side.runs_[run].Length) {
            ++run;
            offset = 0;
        }
    };
    while (runA < a.runs_.size() && runB < b.runs_.size()) {
        const PaintedRuns::Run& ra = a.runs_[runA];
        const PaintedRuns::Run& rb = b.runs_[runB];
        const auto atA = position(ra, offsetA);
        const auto atB = position(rb, offsetB);
        const std::int32_t leftA = ra.Length - offsetA;
        const std::int32_t leftB = rb.Length - offsetB;
        if (atA < atB) {
            // In the same row the side that is behind counts up to where the other starts; if the
            // other is in a later row, the whole rest of the run counts.
            const std::int32_t count = atA.first == atB.first ? std::min(leftA, atB.second - atA.second) : leftA;
            differ += count;
            advance(a, runA, offsetA, count);
        } else if (atB < atA) {
            const std::int32_t count = atA.first == atB.first ? std::min(leftB, atA.second - atB.second) : leftB;
            differ += count;
            advance(b, runB, offsetB, count);
        } else {
            const std::int32_t count = std::min(leftA, leftB);
            if (ra.Literal < 0 && rb.Literal < 0) {
                if (ra.Index != rb.Index) differ += count;
            } else {
                for (std::int32_t k = 0; k < count; ++k) {
                    if (ra.At(a.literals_, offsetA + k) != rb.At(b.literals_, offsetB + k)) ++differ;
                }
            }
            advance(a, runA, offsetA, count);
            advance(b, runB, offsetB, count);
        }
    }
    // What one side has left has no counterpart. With the same index, A on columns 0 to 9 and B on
    // 4 to 11 of one row give 4 at the front and 2 here, so 6. The offset applies to the first run
    // left and is then reset.
    for (; runA < a.runs_.size(); ++runA, offsetA = 0) differ += a.runs_[runA].Length - offsetA;
    for (; runB < b.runs_.size(); ++runB, offsetB = 0) differ += b.runs_[runB].Length - offsetB;
    return differ;
}

}  // namespace quilmark
