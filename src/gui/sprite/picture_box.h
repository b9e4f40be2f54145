#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <optional>

#include "shell/screen_units.h"

namespace quilmark::gui {

// One element of shp_image: a box with a one-pixel sunken border around its drawing area.
// The drawing area is backed by a kept image, so what is painted stays while the box is hidden,
// moved or covered; only ClearImage erases it. Pixels never painted are transparent and show the
// box's background colour.
//
// A box stands on device pixels, the screen's real ones: its place, its border and each pixel of
// its kept image are whole device pixels, at any display scale. Where its place does not fall on
// the toolkit's (larger) pixels, the widget covers it and leaves the rest of itself unpainted.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBorder = 1;

    PictureBox(int index, QWidget* parent);

    // Its index in shp_image; 0 is the template.
    int Index() const { return index_; }

    // Place and size in device pixels of the parent; until first placed, the widget's geometry.
    QRect DeviceRect() const;
    void PlaceOnDevicePixels(const QRect& deviceRect, const DevicePixels& pixels);

    // The drawing area's pixels (premultiplied ARGB32), one per device pixel, origin at its
    // top-left corner. The writable form is for painting into.
    QImage& KeptImage();
    const QImage& KeptImage() const;
    void ClearImage();

    QColor Background() const { return background_; }
    void SetBackground(const QColor& colour);

    // Size, background, tool-tip and focus behaviour of another box (a new element copies box 0).
    void CopySettingsFrom(const PictureBox& other);

signals:
    void doubleClicked(int index);
    // A right-click (or the menu key) on the box, at a point of the screen.
    void contextMenuRequested(int index, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int index_;
    QColor background_;
    std::optional<QRect> deviceRect_;
    double ratio_ = 1.0;  // of the placing, which the painting follows
    // Follows the box's size lazily: a hidden box gets no resize events.
    void FitImageToSize() const;

    mutable QImage image_;
    bool blank_ = true;  // nothing painted since the last clear
};

}  // namespace quilmark::gui
