#pragma once

#include <string>

#include "archive/palette.h"
#include "sprite/picture_surface.h"

namespace quilmark {

// The grid of picture boxes (shp_image) inside the picture frame, as the picture view sees it.
// Box 0 is the template and never shows a picture; boxes 1 to BoxCount() exist. Positions and
// sizes are in screen units from the frame's top-left corner; the implementation converts them
// to pixels with the display's units per pixel. A box keeps its image while it is hidden, moved
// or covered, until ClearBox.
class PictureBoxGrid {
public:
    virtual ~PictureBoxGrid() = default;

    virtual int BoxCount() const = 0;
    // Adds box BoxCount() + 1: a copy of the template with pixel scale, hidden.
    virtual void CreateBox() = 0;

    virtual void SetBoxSize(int box, int widthUnits, int heightUnits) = 0;
    virtual void MoveBox(int box, int leftUnits, int topUnits) = 0;
    virtual void SetBoxVisible(int box, bool visible) = 0;
    // Erases the box's kept image.
    virtual void ClearBox(int box) = 0;
    // The system's button-face colour, the background of a box that holds a picture.
    virtual void SetBoxBackgroundButtonFace(int box) = 0;
    virtual void SetBoxBackground(int box, ColourValue colour) = 0;
    virtual void SetBoxToolTip(int box, const std::string& text) = 0;
    // A surface that paints into the box's kept image in the palette's colours, one picture
    // pixel per screen pixel, origin at the box's drawing area's top-left corner. Valid until
    // the next call on the grid.
    virtual PictureSurface& BoxSurface(int box, const Palette& palette) = 0;

    // The frame's current inner size in screen units.
    virtual int FrameWidthUnits() const = 0;
    virtual int FrameHeightUnits() const = 0;
    // Puts what was painted on screen now (the series runs without returning to the event loop).
    virtual void RepaintFrame() = 0;
};

}  // namespace quilmark
