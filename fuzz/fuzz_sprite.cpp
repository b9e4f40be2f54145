// Every picture of a sprite entry decoded from any bytes, onto an indexed surface sized from its
// header and onto a 32-bit surface of the same size, which must agree.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "archive/palette.h"
#include "shared/quilmark_error.h"
#include "sprite/colour_surface.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_format.h"

namespace {

using namespace quilmark;

// Surfaces stay small enough for thousands of runs a second; clipping is tested all the same.
constexpr int kMaxSide = 48;

void Require(bool condition) {
    if (!condition) std::abort();
}

const Palette& TestPalette() {
    static const Palette palette = [] {
        Palette p{};
        LoadBuiltinPalette(p);
        return p;
    }();
    return palette;
}

void DecodeEverywhere(const PictureHeader& header, std::span<const std::uint8_t> codes) {
    const int width = std::clamp(header.Cols + 1, 0, kMaxSide);
    const int height = std::clamp(header.Rows + 1, 0, kMaxSide);
    IndexedSurface indexed(width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    ColourSurface colour(pixels.data(), width, height, width, TestPalette());

    const DecodeResult general = DecodePicture(header, codes, indexed);
    const DecodeResult fast = DecodePicture(header, codes, colour);
    Require(general.BytesRead <= codes.size());
    Require(general.BytesRead == fast.BytesRead && general.CodesRanOut == fast.CodesRanOut);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::uint32_t expected =
                indexed.Painted(column, row) ? ColourSurface::PixelOf(TestPalette()[indexed.Index(column, row)]) : 0;
            Require(pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(column)] == expected);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> entry(data, size);
    try {
        const ShpEntryView view(entry, "fuzz.shp");
        for (int number = 1; number <= view.PictureCount(); ++number) {
            const PictureJudgement judgement = view.Judge(number);
            const std::optional<PictureHeader> header = view.Header(number);
            Require(header.has_value() == (judgement != PictureJudgement::InvalidPosition));
            if (!header) continue;
            const std::span<const std::uint8_t> codes = view.Codes(number);
            Require(codes.data() >= entry.data() && codes.data() + codes.size() == entry.data() + entry.size());
            // Pictures the program would not paint are decoded too: the decoder must survive any header.
            DecodeEverywhere(*header, codes);
        }
    } catch (const QuilmarkError&) {
    }
    return 0;
}
