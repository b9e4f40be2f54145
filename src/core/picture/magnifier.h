#pragma once

#include <optional>

namespace quilmark {

// A pixel of a picture: column and row from its top-left corner.
struct PicturePoint {
    int Column = 0;
    int Row = 0;

    bool operator==(const PicturePoint&) const = default;
};

// How the picture window puts one picture into its viewport: each picture pixel as a square of
// Zoom() x Zoom() device pixels (the screen's real ones), scrolled by whole device pixels. A
// picture smaller than the viewport stands in its middle; a larger one is scrolled, never past
// its edges. All coordinates are device pixels from the viewport's top-left corner.
class Magnifier {
public:
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 16;

    // Keep the zoom; the scroll position is clamped to what the new sizes allow.
    void SetPictureSize(int width, int height);
    void SetViewportSize(int width, int height);

    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    int ViewportWidth() const { return viewportWidth_; }
    int ViewportHeight() const { return viewportHeight_; }

    int Zoom() const { return zoom_; }
    // Sets the zoom (clamped to 1 to 16) so that the picture point under the viewport point
    // (anchorX, anchorY) stays under it as far as the edges allow. False when the zoom stays.
    bool SetZoom(int zoom, int anchorX, int anchorY);
    // One step in or out about the viewport's middle.
    bool ZoomIn() { return SetZoom(zoom_ + 1, viewportWidth_ / 2, viewportHeight_ / 2); }
    bool ZoomOut() { return SetZoom(zoom_ - 1, viewportWidth_ / 2, viewportHeight_ / 2); }
    // The largest zoom at which the whole picture fits the viewport; 1 when none does.
    int FittingZoom() const;

    // The magnified picture's size.
    int ContentWidth() const { return pictureWidth_ * zoom_; }
    int ContentHeight() const { return pictureHeight_ * zoom_; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    int MaxScrollX() const;
    int MaxScrollY() const;
    void ScrollTo(int x, int y);

    // Where the picture's top-left corner stands in the viewport (negative once scrolled).
    int OriginX() const;
    int OriginY() const;

    // The picture pixel shown at a viewport point; nothing off the picture.
    std::optional<PicturePoint> PixelAt(int x, int y) const;

private:
    void Clamp();

    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    int zoom_ = kMinZoom;
    int scrollX_ = 0;
    int scrollY_ = 0;
};

}  // namespace quilmark
