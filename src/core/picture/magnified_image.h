#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/palette.h"
#include "picture/magnifier.h"
#include "sprite/indexed_surface.h"

namespace quilmark {

// What shows behind the pixels that no code painted.
struct Backdrop {
    enum class Kind { Checkerboard, Colour };
    Kind Shown = Kind::Checkerboard;
    ColourValue Colour = MakeColour(255, 0, 255);

    bool operator==(const Backdrop&) const = default;
};

// The checkerboard's squares, in device pixels: the same size at every zoom, so that it never
// looks like picture pixels; they move with the picture when it is scrolled.
inline constexpr int kCheckerSquare = 8;
inline constexpr ColourValue kCheckerLight = MakeColour(204, 204, 204);
inline constexpr ColourValue kCheckerDark = MakeColour(153, 153, 153);

// A rectangle of the viewport, in device pixels.
struct ViewportArea {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Paints `area` of the viewport as the magnifier shows the picture: each picture pixel a square of
// Zoom() x Zoom() device pixels (nearest neighbour) in its palette colour, the backdrop behind
// unpainted pixels, `outside` around the picture. picture may be null: a picture of the
// magnifier's size with nothing painted (an empty picture, which has no pixels to keep). Writes
// 0xFFRRGGBB pixels, rows of stride pixels, the area's top-left corner at pixels[0].
//
// The cost follows the area, not the picture: a row of picture pixels is worked out once and
// copied for every device row that shows it.
void RenderMagnified(const IndexedSurface* picture, const Palette& palette, const Backdrop& backdrop,
                     const Magnifier& magnifier, ColourValue outside, const ViewportArea& area, std::uint32_t* pixels,
                     std::ptrdiff_t stride);

}  // namespace quilmark
