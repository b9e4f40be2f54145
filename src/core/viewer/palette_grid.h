#pragma once

#include <string>

#include "archive/palette.h"
#include "sprite/picture_view.h"

namespace quilmark {

// The palette chart, in screen units from the frame's top-left corner: colour c in box c + 1.
inline constexpr int kPaletteBoxWidth = 400;
inline constexpr int kPaletteBoxHeight = 260;
inline constexpr int kPaletteColumnPitch = 440;
inline constexpr int kPaletteRowPitch = 300;
inline constexpr int kPaletteTop = 800;
inline constexpr int kPaletteColumns = 16;

// Turns the grid into a 16 x 16 chart of the Palette in use, each box with its colour's parts as
// tool-tip; Text2 and Text3 name the chart.
void ShowPaletteGrid(PictureView& view);

// Paints what the grid shows again in the colours in use: the palette chart, or the pictures of
// the series on screen where they came from the archive that is open.
void RepaintInPaletteInUse(PictureView& view);

// "Palette #  17 : (red= 252, green= 84, blue= 0)"
std::string PaletteToolTip(int colourNumber, ColourValue colour);

}  // namespace quilmark
