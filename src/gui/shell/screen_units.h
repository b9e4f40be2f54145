#pragma once

#include <QRect>

namespace quilmark::gui {

// Window and control geometry is given in screen units, 1440 per logical inch (15 per pixel at
// 96 dots per inch). This turns it into the toolkit's pixels and back.
struct ScreenUnits {
    int PerPixelX = 15;
    int PerPixelY = 15;

    // From the primary screen's logical dots per inch; 15 by 15 when there is no screen.
    static ScreenUnits FromDisplay();

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    int ToUnitsX(int pixels) const { return pixels * PerPixelX; }
    int ToUnitsY(int pixels) const { return pixels * PerPixelY; }
    QRect ToPixels(int left, int top, int width, int height) const;
};

}  // namespace quilmark::gui
