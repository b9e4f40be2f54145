#include "shell/screen_units.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace quilmark::gui {

namespace {

constexpr double kUnitsPerInch = 1440.0;

int PerPixel(double dotsPerInch) {
    if (dotsPerInch <= 0) return 15;
    return std::max(1, static_cast<int>(std::lround(kUnitsPerInch / dotsPerInch)));
}

int Rounded(int units, int perPixel) { return static_cast<int>(std::lround(static_cast<double>(units) / perPixel)); }

}  // namespace

ScreenUnits ScreenUnits::FromDisplay() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    return {PerPixel(screen->logicalDotsPerInchX()), PerPixel(screen->logicalDotsPerInchY())};
}

int ScreenUnits::ToPixelsX(int units) const { return Rounded(units, PerPixelX); }
int ScreenUnits::ToPixelsY(int units) const { return Rounded(units, PerPixelY); }

QRect ScreenUnits::ToPixels(int left, int top, int width, int height) const {
    return {ToPixelsX(left), ToPixelsY(top), ToPixelsX(width), ToPixelsY(height)};
}

}  // namespace quilmark::gui
