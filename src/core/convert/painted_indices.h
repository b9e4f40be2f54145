#pragma once

#include <bitset>
#include <cstdint>
#include <optional>

#include "sprite/picture_surface.h"

namespace quilmark {

// Which palette indices a picture paints, and whether it leaves any pixel unpainted.
struct PaintedIndices {
    std::bitset<256> Indices;
    bool HasUnpainted = false;
};

// A surface that keeps no pixels, only what PaintedIndices says of them: decoding onto it costs no
// memory, whatever the picture's size.
class PaintCensus : public PictureSurface {
public:
    PaintCensus(int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPixel(int column, int row, std::uint8_t index) override;
    void HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) override;
    void PaintLiteral(int column, int row, const std::uint8_t* indices, int count) override;

    // Codes move only rightwards and downwards, so no pixel is painted twice and the count of
    // painted pixels tells whether any is left.
    PaintedIndices Result() const;

private:
    int width_;
    int height_;
    std::int64_t painted_ = 0;
    std::bitset<256> indices_;
};

// Passes what is painted to a census and to another surface, so that one decoding gives both.
class CensusAndSurface : public PictureSurface {
public:
    CensusAndSurface(PaintCensus& census, PictureSurface& surface) : census_(census), surface_(surface) {}

    int Width() const override { return census_.Width(); }
    int Height() const override { return census_.Height(); }
    void SetPixel(int column, int row, std::uint8_t index) override {
        census_.SetPixel(column, row, index);
        surface_.SetPixel(column, row, index);
    }
    void HorizontalLine(int columnStart, int columnEnd, int row, std::uint8_t index) override {
        census_.HorizontalLine(columnStart, columnEnd, row, index);
        surface_.HorizontalLine(columnStart, columnEnd, row, index);
    }
    void PaintLiteral(int column, int row, const std::uint8_t* indices, int count) override {
        census_.PaintLiteral(column, row, indices, count);
        surface_.PaintLiteral(column, row, indices, count);
    }

private:
    PaintCensus& census_;
    PictureSurface& surface_;
};

// The highest index not among them; nothing when all 256 are.
std::optional<std::uint8_t> HighestUnpaintedIndex(const std::bitset<256>& painted);

}  // namespace quilmark
