// Any bytes as a PNG for import: reading refuses what is no PNG with a QuilmarkError and nothing
// else, and whatever it reads, matched to the palette in each mode, encodes to codes that decode
// to the very same pixels.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "convert/png_indices.h"
#include "convert/png_reader.h"
#include "memory_file.h"
#include "shared/quilmark_error.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_encoder.h"
#include "require.h"

namespace {

using namespace quilmark;

// Small sides keep thousands of runs a second; the size checks are still reached.
constexpr int kMaxSide = 300;

using quilmark::fuzz::Require;

const Palette& Colours() {
    static const Palette palette = BuiltinPalette();
    return palette;
}

void EncodesBack(const IndexedSurface& picture) {
    const EncodedPicture encoded = EncodePicture(picture);
    IndexedSurface decoded(picture.Width(), picture.Height());
    if (JudgePicture(encoded.Header) == PictureKind::WellFormed) {
        const DecodeResult result = DecodePicture(encoded.Header, encoded.Codes, decoded);
        Require(!result.CodesRanOut && result.BytesRead == encoded.Codes.size());
    }
    for (int row = 0; row < picture.Height(); ++row) {
        for (int column = 0; column < picture.Width(); ++column) {
            Require(decoded.Painted(column, row) == picture.Painted(column, row));
            if (picture.Painted(column, row)) Require(decoded.Index(column, row) == picture.Index(column, row));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    const std::string& path = file.Hold(std::span<const std::uint8_t>(data, size));
    std::optional<PngPicture> png;
    try {
        png = ReadPng(path, kMaxSide);
    } catch (const QuilmarkError&) {
        return 0;
    }
    Require(png->Width >= 1 && png->Width <= kMaxSide && png->Height >= 1 && png->Height <= kMaxSide);
    const std::size_t pixels = static_cast<std::size_t>(png->Width) * static_cast<std::size_t>(png->Height);
    Require(png->Pixels.size() == (png->Indexed() ? pixels : 4 * pixels));
    for (ColourMatching matching : {ColourMatching::Exact, ColourMatching::Nearest, ColourMatching::Dither}) {
        PaletteMatcher matcher(Colours(), size % 2 == 0 ? std::optional<std::uint8_t>(255) : std::nullopt);
        try {
            const PngIndices indices = IndicesOfPng(*png, matcher, matching, path);
            Require(indices.Picture.Width() == png->Width && indices.Picture.Height() == png->Height);
            EncodesBack(indices.Picture);
        } catch (const QuilmarkError&) {
            Require(matching == ColourMatching::Exact);
        }
    }
    return 0;
}
