#pragma once

#include <QImage>

#include "archive/palette.h"
#include "sprite/indexed_surface.h"

namespace quilmark::gui {

// The picture as an image with transparency: painted pixels in their palette colours, alpha 255;
// unpainted pixels (0, 0, 0, 0).
QImage ImageWithTransparency(const IndexedSurface& picture, const Palette& palette);

}  // namespace quilmark::gui
