#include "sprite/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "shell/system_look.h"

namespace quilmark::gui {

namespace {

QImage BlankImage(QSize size) {
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32);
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
    return image_;
}

const QImage& PictureBox::KeptImage() const {
    FitImageToSize();
    return image_;
}

void PictureBox::ClearImage() {
    FitImageToSize();
    image_.fill(Qt::transparent);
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

void PictureBox::paintEvent(QPaintEvent*) {
    FitImageToSize();
    QPainter painter(this);
    const QRect area(kBorder, kBorder, image_.width(), image_.height());
    painter.fillRect(rect(), palette().window());
    painter.fillRect(area, background_);
    painter.drawImage(area.topLeft(), image_);

    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = kBorder;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}

void PictureBox::FitImageToSize() const {
    // What was painted stays where it was; new room is blank.
    const QSize wanted = DrawingSize(size());
    if (wanted == image_.size()) return;
    QImage resized = BlankImage(wanted);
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
