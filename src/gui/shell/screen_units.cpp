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

double ExactPerDevicePixel(double dotsPerInch, double ratio) {
    const double devicePerInch = dotsPerInch * ratio;
    return devicePerInch > 0 ? kUnitsPerInch / devicePerInch : 15.0;
}

// The allowance keeps a ratio such as 1.1 from pushing an exact value to the next whole number.
constexpr double kAllowance = 1e-6;

int WholeUnitsPerDevicePixel(double exact) { return std::max(1, static_cast<int>(std::ceil(exact - kAllowance))); }

int Nearest(double value) { return static_cast<int>(std::lround(value)); }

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

DevicePixels DevicePixels::FromDisplay() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    return For(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY(), screen->devicePixelRatio());
}

DevicePixels DevicePixels::For(double logicalDotsPerInchX, double logicalDotsPerInchY, double ratio) {
    if (ratio <= 0) ratio = 1.0;
    const double exactX = ExactPerDevicePixel(logicalDotsPerInchX, ratio);
    const double exactY = ExactPerDevicePixel(logicalDotsPerInchY, ratio);
    return {WholeUnitsPerDevicePixel(exactX), WholeUnitsPerDevicePixel(exactY), exactX, exactY, ratio};
}

int DevicePixels::SizeX(int units) const { return Rounded(units, UnitsPerPixelX); }
int DevicePixels::SizeY(int units) const { return Rounded(units, UnitsPerPixelY); }
int DevicePixels::PlaceX(int units) const { return Nearest(units / ExactUnitsPerPixelX); }
int DevicePixels::PlaceY(int units) const { return Nearest(units / ExactUnitsPerPixelY); }
int DevicePixels::UnitsX(int toolkitPixels) const { return Nearest(Nearest(toolkitPixels * Ratio) * ExactUnitsPerPixelX); }
int DevicePixels::UnitsY(int toolkitPixels) const { return Nearest(Nearest(toolkitPixels * Ratio) * ExactUnitsPerPixelY); }

QRect DevicePixels::Covering(const QRect& deviceRect) const {
    const auto down = [this](int device) { return static_cast<int>(std::floor(device / Ratio + kAllowance)); };
    const auto up = [this](int device) { return static_cast<int>(std::ceil(device / Ratio - kAllowance)); };
    const int left = down(deviceRect.x());
    const int top = down(deviceRect.y());
    return {left, top, std::max(0, up(deviceRect.x() + deviceRect.width()) - left),
            std::max(0, up(deviceRect.y() + deviceRect.height()) - top)};
}

}  // namespace quilmark::gui
