#pragma once

#include <cstdint>
#include <string>

#include "sprite/picture_view.h"
#include "sprite/shp_format.h"

namespace quilmark {

// Paints pictures of the sprite entry from NextPicture on into the grid, one box each, until the
// frame is full, MaxIcons boxes are used, the last picture is done or a picture cannot be shown.
// Reads the entry's picture table only on its first series, each picture's header with one
// positioned read and its codes through the decoder's buffer, so memory does not grow with the
// entry. Every problem, running out of memory included, is shown as one message naming the entry;
// the series then ends, or, for a picture with format errors, goes on with the next one.
void ShowPictureSeries(PictureView& view);

// Paints the pictures of the series on screen again in the colours in use, each into the box that
// holds it; sizes, places and which boxes are shown stay as they are. Does nothing unless the
// series came from the archive that is open (its picture table is still there). A problem is
// shown as one message naming the entry.
void RepaintSeries(PictureView& view);

// The box of a picture: Cols + 3 by Rows + 3 pixels, in screen units.
struct BoxSize {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    bool FitsSixteenBits() const;
};
BoxSize PictureBoxSize(const PictureHeader& header, int unitsPerPixelX, int unitsPerPixelY);

std::string FormatErrorMessage(const PictureHeader& header);
std::string InvalidPositionMessage(const std::string& entryName, std::int64_t position);

}  // namespace quilmark
