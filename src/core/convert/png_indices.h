#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "convert/palette_matcher.h"
#include "convert/png_reader.h"
#include "sprite/indexed_surface.h"

namespace quilmark {

// What import does with a colour that no palette index has.
enum class ColourMatching {
    Exact,    // refuses the file
    Nearest,  // takes the nearest palette colour
    Dither,   // the same, spreading the difference to the neighbours (Floyd-Steinberg)
};
const char* ColourMatchingName(ColourMatching matching);  // "exact", "nearest", "dither"
std::optional<ColourMatching> ColourMatchingFromName(std::string_view name);

// Pixels whose alpha is below this are unpainted.
inline constexpr int kPaintedAlpha = 128;

struct PngIndices {
    IndexedSurface Picture{0, 0};
    bool ByIndex = false;            // taken by index, the file's palette being the manifest's
    std::int64_t ChangedPixels = 0;  // painted pixels now in another colour than the file's
};

// The palette indices of a PNG. An indexed PNG whose palette equals the matcher's palette over its
// length is taken by index, whatever colours repeat; indices that its tRNS makes (nearly) transparent
// are unpainted. Any other PNG is taken by colour: a palette colour becomes its lowest index other
// than the transparent one; other colours by `matching`. Exact matching throws QuilmarkError
// naming shownPath, the first few such pixels and how many there are. Colours that are in the
// palette keep their index when dithering, and take none of their neighbours' difference.
PngIndices IndicesOfPng(const PngPicture& png, PaletteMatcher& matcher, ColourMatching matching,
                        const std::string& shownPath);

}  // namespace quilmark
