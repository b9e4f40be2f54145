#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <optional>

#include "archive/palette.h"
#include "picture/picture_window_state.h"

namespace quilmark::gui {

// The picture window's viewport: the state's picture magnified on device pixels (the screen's real
// ones, at any display scale), with scroll bars when it is larger than the viewport. Only the part
// that needs painting is worked out, whatever the picture's size. Ctrl with the mouse wheel zooms
// about the pointer; the left button drags the picture; the pixel under the pointer goes to the
// state.
class MagnifiedView : public QAbstractScrollArea {
    Q_OBJECT

public:
    MagnifiedView(PictureWindowState& state, QWidget* parent);

    // The colours the picture is painted in.
    void SetColours(const Palette& colours);
    const Palette& Colours() const { return colours_; }

    // Gives the state the viewport's size before the window is first shown (a hidden window's
    // viewport gets its size only when shown): the room without scroll bars, in which a picture
    // that fits needs none.
    void TakeRoomOfHiddenWindow();

    // After the state's picture, zoom or backdrop changed: scroll bars, pointer and picture follow.
    void Refresh();

    // steps up (in) or down (out) about a viewport point in device pixels; about the middle
    // without one.
    void ZoomBy(int steps, std::optional<QPoint> anchor = std::nullopt);

    // Device pixels per toolkit pixel, and the viewport's size and a point in device pixels.
    double Ratio() const;
    QSize DeviceSize() const;
    QPoint DevicePoint(QPointF toolkitPoint) const;

signals:
    // The picture pixel under the pointer changed (or the pointer left it).
    void pointerChanged();
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void UpdateScrollBars();
    void PointAt(std::optional<QPoint> devicePoint);

    PictureWindowState& state_;
    Palette colours_{};
    QImage frame_;  // the viewport's device pixels, kept from one paint to the next
    std::optional<QPoint> pointer_;  // device pixels
    std::optional<QPoint> dragFrom_;
    int wheelRemainder_ = 0;
    bool updatingBars_ = false;
};

}  // namespace quilmark::gui
