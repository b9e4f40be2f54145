/*
 * Turns an indexed picture and its palette into a 32-bit image, letting the picture's painted mask
 * decide which pixels get a colour.
 */
#include "picture/picture_image.h"

#include "sprite/colour_surface.h"

namespace quilmark::gui {

QImage ImageWithTransparency(const IndexedSurface& picture, const Palette& palette) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, and the loop below skips unpainted pixels, so this
    // fill is what makes them transparent.
    image.fill(Qt::transparent);
    std::uint32_t colours[256];
    for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = ColourSurface::PixelOf(palette[i]);
    for (int row = 0; row < picture.Height(); ++row) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(row));
        const std::uint8_t* indices = picture.IndexRow(row);
        const std::uint8_t* painted = picture.PaintedRow(row);
        for (int column = 0; column < picture.Width(); ++column) {
            if (painted[column] != 0) line[column] = colours[indices[column]];
        }
    }
    return image;
}

}  // namespace quilmark::gui
