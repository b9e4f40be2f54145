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

// The picture grid's units: pictures are painted one picture pixel to one device pixel, the
// screen's real pixel, which a display scale (QT_SCALE_FACTOR, QT_FONT_DPI, a screen's own ratio)
// makes smaller than the toolkit's pixel. The grid counts 1440 screen units per inch of device
// pixels. Sizes go by whole units per device pixel, rounded up (7.5 at twice 96 dots per inch
// gives 8), so that a box of (Cols + 3) x that many units is exactly Cols + 3 device pixels wide;
// places and the frame go by the exact ratio, so that rows start below the frame's fields and a
// palette chart fits the frame as designed. Where the two differ, boxes keep a little more room
// between them, never less.
struct DevicePixels {
    int UnitsPerPixelX = 15;  // for sizes
    int UnitsPerPixelY = 15;
    double ExactUnitsPerPixelX = 15.0;  // for places
    double ExactUnitsPerPixelY = 15.0;
    double Ratio = 1.0;  // device pixels per toolkit pixel

    // From the primary screen's logical dots per inch and device pixel ratio.
    static DevicePixels FromDisplay();
    static DevicePixels For(double logicalDotsPerInchX, double logicalDotsPerInchY, double ratio);

    int SizeX(int units) const;
    int SizeY(int units) const;
    int PlaceX(int units) const;
    int PlaceY(int units) const;
    // A length of the toolkit in screen units, measured in whole device pixels.
    int UnitsX(int toolkitPixels) const;
    int UnitsY(int toolkitPixels) const;
    // The toolkit's rectangle that covers a rectangle of device pixels.
    QRect Covering(const QRect& deviceRect) const;
};

}  // namespace quilmark::gui
