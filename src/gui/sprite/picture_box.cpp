#include "sprite/picture_box.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "shell/system_look.h"

namespace quilmark::gui {

namespace {

QImage BlankImage(QSize size) {
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool SameEdge(double a, int b) { return std::abs(a - b) < 1e-6; }

QSize DrawingSize(QSize boxSize) {
    return {std::max(0, boxSize.width() - 2 * PictureBox::kBorder), std::max(0, boxSize.height() - 2 * PictureBox::kBorder)};
}

}  // namespace

PictureBox::PictureBox(int index, QWidget* parent)
    : QWidget(parent), index_(index), background_(ButtonFaceColour()), image_(BlankImage(QSize(0, 0))) {
    setFocusPolicy(Qt::TabFocus);
    // Every pixel is painted here, so a repaint of a box leaves the frame behind it alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect PictureBox::DeviceRect() const {
    if (deviceRect_) return *deviceRect_;
    const QRect place = geometry();
    const double ratio = devicePixelRatioF();
    const auto device = [ratio](int toolkit) { return static_cast<int>(std::lround(toolkit * ratio)); };
    return {device(place.x()), device(place.y()), device(place.width()), device(place.height())};
}

void PictureBox::PlaceOnDevicePixels(const QRect& deviceRect, const DevicePixels& pixels) {
    deviceRect_ = deviceRect;
    ratio_ = pixels.Ratio;
    const QRect covering = pixels.Covering(deviceRect);
    // Only a box that fills its widget to the edge may skip the painting of what lies behind it.
    const bool fills = SameEdge(covering.x() * ratio_, deviceRect.x()) && SameEdge(covering.y() * ratio_, deviceRect.y()) &&
                       SameEdge((covering.x() + covering.width()) * ratio_, deviceRect.x() + deviceRect.width()) &&
                       SameEdge((covering.y() + covering.height()) * ratio_, deviceRect.y() + deviceRect.height());
    setAttribute(Qt::WA_OpaquePaintEvent, fills);
    setGeometry(covering);
    update();
}

QImage& PictureBox::KeptImage() {
    FitImageToSize();
    blank_ = false;  // the caller is about to paint into it
    return image_;
}

const QImage& PictureBox::KeptImage() const {
    FitImageToSize();
    return image_;
}

void PictureBox::ClearImage() {
    if (!blank_) {
        image_.fill(Qt::transparent);
        blank_ = true;
    }
    update();
}

void PictureBox::SetBackground(const QColor& colour) {
    background_ = colour;
    update();
}

void PictureBox::CopySettingsFrom(const PictureBox& other) {
    resize(other.size());
    deviceRect_ = other.deviceRect_;
    ratio_ = other.ratio_;
    SetBackground(other.background_);
    setToolTip(other.toolTip());
    setFocusPolicy(other.focusPolicy());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    // A series paints hundreds of boxes; plain fills and one image draw keep each paint cheap.
    FitImageToSize();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // From here on in device pixels, from the box's own corner inside the widget.
    const QRect device = DeviceRect();
    const double ratio = deviceRect_ ? ratio_ : devicePixelRatioF();
    painter.scale(1 / ratio, 1 / ratio);
    painter.translate(device.x() - x() * ratio, device.y() - y() * ratio);
    const QRect area(kBorder, kBorder, image_.width(), image_.height());
    painter.fillRect(area, background_);
    if (!blank_) painter.drawImage(area.topLeft(), image_);

    // A one-pixel sunken border: shadow along the top and left, light along the bottom and right.
    const QPalette& colours = palette();
    const QRect box(QPoint(0, 0), device.size());
    painter.fillRect(QRect(box.left(), box.top(), box.width(), kBorder), colours.dark());
    painter.fillRect(QRect(box.left(), box.top(), kBorder, box.height()), colours.dark());
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), kBorder), colours.light());
    painter.fillRect(QRect(box.right(), box.top() + kBorder, kBorder, box.height() - kBorder), colours.light());
}

void PictureBox::FitImageToSize() const {
    // What was painted stays where it was; new room is blank.
    const QSize wanted = DrawingSize(DeviceRect().size());
    if (wanted == image_.size()) return;
    QImage resized = BlankImage(wanted);
    if (blank_) {
        image_ = std::move(resized);
        return;
    }
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = std::move(resized);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked(index_);
    QWidget::mouseDoubleClickEvent(event);
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuRequested(index_, event->globalPos());
    event->accept();
}

}  // namespace quilmark::gui
