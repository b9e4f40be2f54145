#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/palette.h"

namespace quilmark {

// Palette indices for colours. One index may be kept out of every answer: the transparent index,
// which stands for unpainted pixels in the files and so never for a colour.
class PaletteMatcher {
public:
    PaletteMatcher(const Palette& palette, std::optional<std::uint8_t> excluded);

    const Palette& Colours() const { return palette_; }

    // The lowest index of exactly this colour; nothing when only the excluded index has it.
    std::optional<std::uint8_t> Exact(ColourValue colour) const;

    // The index of the colour nearest by squared RGB distance, the lowest on a tie.
    std::uint8_t Nearest(ColourValue colour);

private:
    Palette palette_;
    std::optional<std::uint8_t> excluded_;
    std::vector<std::pair<ColourValue, std::uint8_t>> sorted_;  // by colour, then index
    std::unordered_map<ColourValue, std::uint8_t> nearest_;
};

}  // namespace quilmark
