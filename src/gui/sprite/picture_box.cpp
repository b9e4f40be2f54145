#include "sprite/picture_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "shell/system_look.h"

namespace quilmark::gui {

namespace {

QImage BlankImage(QSize size) {
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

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
    SetBackground(other.background_);
    setToolTip(other.toolTip());
    setFocusPolicy(other.focusPolicy());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    // A series paints hundreds of boxes; plain fills and one image draw keep each paint cheap.
    FitImageToSize();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QRect area(kBorder, kBorder, image_.width(), image_.height());
    painter.fillRect(area, background_);
    if (!blank_) painter.drawImage(area.topLeft(), image_);

    // A one-pixel sunken border: shadow along the top and left, light along the bottom and right.
    const QPalette& colours = palette();
    const QRect box = rect();
    painter.fillRect(QRect(box.left(), box.top(), box.width(), kBorder), colours.dark());
    painter.fillRect(QRect(box.left(), box.top(), kBorder, box.height()), colours.dark());
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), kBorder), colours.light());
    painter.fillRect(QRect(box.right(), box.top() + kBorder, kBorder, box.height() - kBorder), colours.light());
}

void PictureBox::FitImageToSize() const {
    // What was painted stays where it was; new room is blank.
    const QSize wanted = DrawingSize(size());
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

}  // namespace quilmark::gui
