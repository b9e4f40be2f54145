#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sprite/picture_surface.h"

namespace quilmark {

// What a picture's codes paint, kept as runs in painting order instead of as a pixel area: the
// decoder paints rows downwards and each row from left to right, never a pixel twice, so the runs
// come sorted. Memory and the time to compare two pictures grow with the codes, not with the
// picture's size, which a 24-byte header may claim as 32768 x 32768 pixels.
class PaintedRuns final : public PictureSurface {
public:
    PaintedRuns(int width, int height) : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPixel(int column, int row, std::uint8_t index) override { PaintLiteral(column, row, &index, 1); }
    void HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) override;
    void PaintLiteral(int column, int row, const std::uint8_t* indices, int count) override;

    // Runs and literal indices are kept up to this many bytes; paints beyond are dropped and the
    // picture counts as too intricate to compare.
    static constexpr std::size_t kMaxKeptBytes = std::size_t{64} << 20;
    bool Overflowed() const { return overflowed_; }

    // How many pixels are painted in one of the two only, or in other indices.
    friend std::int64_t PixelsThatDiffer(const PaintedRuns& a, const PaintedRuns& b);

private:
    struct Run {
        std::int32_t Row;
        std::int32_t Column;
        std::int32_t Length;
        std::int32_t Literal;  // where its indices start in literals_, or -1 for one index
        std::uint8_t Index;

        std::uint8_t At(const std::vector<std::uint8_t>& literals, std::int32_t offset) const {
            return Literal < 0 ? Index : literals[static_cast<std::size_t>(Literal + offset)];
        }
    };

    // True when a run of length pixels at (column, row) would continue the last run's row.
    bool Continues(int column, int row) const;
    bool Visible(int column, int row, int count) const;
    bool Keeps(std::size_t moreBytes);

    int width_;
    int height_;
    std::vector<Run> runs_;
    std::vector<std::uint8_t> literals_;
    bool overflowed_ = false;
};

}  // namespace quilmark
