/*
 * Converts between picture pixels and viewport pixels for a zoomed, scrolled picture. The sizes,
 * the zoom and the scroll position are the only state; origins, content sizes and scroll limits
 * are computed from them on demand. Each change of size, zoom or scroll that goes through ends in
 * Clamp, so the scroll position stays within the limits.
 */
#include "picture/magnifier.h"

#include <algorithm>
#include <cmath>

namespace quilmark {

namespace {

int Centred(int viewport, int content) { return (viewport - content) / 2; }

// Floor division: a point left of the picture is in column -1, not 0.
int FloorDivide(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

}  // namespace

void Magnifier::SetPictureSize(int width, int height) {
    pictureWidth_ = std::max(width, 0);
    pictureHeight_ = std::max(height, 0);
    Clamp();
}

void Magnifier::SetViewportSize(int width, int height) {
    viewportWidth_ = std::max(width, 0);
    viewportHeight_ = std::max(height, 0);
    Clamp();
}

int Magnifier::MaxScrollX() const { return std::max(0, ContentWidth() - viewportWidth_); }
int Magnifier::MaxScrollY() const { return std::max(0, ContentHeight() - viewportHeight_); }

void Magnifier::ScrollTo(int x, int y) {
    scrollX_ = x;
    scrollY_ = y;
    Clamp();
}

// The limits are at least 0, as std::clamp requires, and 0 on an axis where the picture fits.
void Magnifier::Clamp() {
    scrollX_ = std::clamp(scrollX_, 0, MaxScrollX());
    scrollY_ = std::clamp(scrollY_, 0, MaxScrollY());
}

int Magnifier::OriginX() const {
    return ContentWidth() <= viewportWidth_ ? Centred(viewportWidth_, ContentWidth()) : -scrollX_;
}

int Magnifier::OriginY() const {
    return ContentHeight() <= viewportHeight_ ? Centred(viewportHeight_, ContentHeight()) : -scrollY_;
}

bool Magnifier::SetZoom(int zoom, int anchorX, int anchorY) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Both points must be taken before zoom_ changes, since the origins depend on it. The 0.5 aims
    // at the middle of a device pixel: at origin 0, anchor 50 and zoom 1 give 50.5; zoom 2 then
    // scrolls to 101 - 0.5 - 50 = 50.5, rounded to 51.
    if (zoom == zoom_) return false;
    // The picture point under the anchor, in picture pixels with their fraction.
    const double column = (anchorX - OriginX() + 0.5) / zoom_;
    const double row = (anchorY - OriginY() + 0.5) / zoom_;
    zoom_ = zoom;
    ScrollTo(static_cast<int>(std::lround(column * zoom - 0.5 - anchorX)),
             static_cast<int>(std::lround(row * zoom - 0.5 - anchorY)));
    return true;
}

int Magnifier::FittingZoom() const {
    if (pictureWidth_ == 0 || pictureHeight_ == 0) return kMaxZoom;
    const int byWidth = viewportWidth_ / pictureWidth_;
    const int byHeight = viewportHeight_ / pictureHeight_;
    // A 100 x 60 picture in a 640 x 480 viewport allows 6 by width and 8 by height, so 6 is taken.
    return std::clamp(std::min(byWidth, byHeight), kMinZoom, kMaxZoom);
}

std::optional<PicturePoint> Magnifier::PixelAt(int x, int y) const {
    const int column = FloorDivide(x - OriginX(), zoom_);
    const int row = FloorDivide(y - OriginY(), zoom_);
    if (column < 0 || row < 0 || column >= pictureWidth_ || row >= pictureHeight_) return std::nullopt;
    return PicturePoint{column, row};
}

}  // namespace quilmark
