/*
 * Finds palette indices for colours: Exact searches a sorted list, while Nearest goes through the
 * palette in index order and remembers its answer. The excluded index is left out of both
 * searches. Nearest changes the remembered answers, so threads sharing one matcher would need a
 * lock around it.
 */
#include "convert/palette_matcher.h"

#include <algorithm>
#include <limits>

namespace quilmark {

namespace {

// Enough remembered answers for any real picture's colours, few enough to stay small when
// dithering makes new colours at every pixel.
constexpr std::size_t kMaxRememberedColours = 1 << 16;

int SquaredDistance(ColourValue a, ColourValue b) {
    const int red = RedOf(a) - RedOf(b);
    const int green = GreenOf(a) - GreenOf(b);
    const int blue = BlueOf(a) - BlueOf(b);
    return red * red + green * green + blue * blue;
}

}  // namespace

PaletteMatcher::PaletteMatcher(const Palette& palette, std::optional<std::uint8_t> excluded)
    : palette_(palette), excluded_(excluded) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (excluded && i == *excluded) continue;
        sorted_.emplace_back(palette[i], static_cast<std::uint8_t>(i));
    }
    std::sort(sorted_.begin(), sorted_.end());
}

std::optional<std::uint8_t> PaletteMatcher::Exact(ColourValue colour) const {
    // Index 0 sorts first among pairs of the same colour, so the search lands on the lowest index
    // that has it.
    const auto found = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(colour, std::uint8_t{0}));
    if (found == sorted_.end() || found->first != colour) return std::nullopt;
    return found->second;
}

std::uint8_t PaletteMatcher::Nearest(ColourValue colour) {
    if (const auto known = nearest_.find(colour); known != nearest_.end()) return known->second;
    int best = std::numeric_limits<int>::max();
    std::uint8_t index = 0;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        if (excluded_ && i == *excluded_) continue;
        const int distance = SquaredDistance(colour, palette_[i]);
        // Strictly less, so that a later colour at the same distance does not replace the earlier
        // index.
        if (distance < best) {
            best = distance;
            index = static_cast<std::uint8_t>(i);
        }
    }
    // Forgetting the answers costs no more than time, since each can be worked out again from the
    // palette.
    if (nearest_.size() >= kMaxRememberedColours) nearest_.clear();
    nearest_.emplace(colour, index);
    return index;
}

}  // namespace quilmark
