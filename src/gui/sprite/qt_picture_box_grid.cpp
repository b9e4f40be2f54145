#include "sprite/qt_picture_box_grid.h"

#include <QTimer>
#include <QWidget>
#include <stdexcept>

#include "shell/display_text.h"
#include "shell/system_look.h"
#include "sprite/picture_box.h"

namespace quilmark::gui {

namespace {

// A series paints hundreds of small pictures within a few display frames; putting the frame on
// screen more often than a display shows frames costs more than the pictures themselves.
constexpr qint64 kDisplayFrameMs = 16;

}  // namespace

QtPictureBoxGrid::QtPictureBoxGrid(QWidget& frame, PictureBox& templateBox, const DevicePixels& pixels)
    : frame_(frame), pixels_(pixels), boxes_{&templateBox} {
    connect(&templateBox, &PictureBox::doubleClicked, this, &QtPictureBoxGrid::boxDoubleClicked);
    connect(&templateBox, &PictureBox::contextMenuRequested, this, &QtPictureBoxGrid::boxContextMenu);
}

int QtPictureBoxGrid::BoxCount() const { return static_cast<int>(boxes_.size()) - 1; }

PictureBox& QtPictureBoxGrid::Box(int box) const {
    if (box < 0 || box > BoxCount()) throw std::out_of_range("no picture box " + std::to_string(box));
    return *boxes_[static_cast<std::size_t>(box)];
}

void QtPictureBoxGrid::CreateBox() {
    const PictureBox& model = *boxes_.front();
    auto* box = new PictureBox(BoxCount() + 1, &frame_);
    box->CopySettingsFrom(model);
    box->move(model.pos());
    box->hide();
    connect(box, &PictureBox::doubleClicked, this, &QtPictureBoxGrid::boxDoubleClicked);
    connect(box, &PictureBox::contextMenuRequested, this, &QtPictureBoxGrid::boxContextMenu);
    boxes_.push_back(box);
}

void QtPictureBoxGrid::MarkChanged(const PictureBox& box) {
    if (box.isVisibleTo(&frame_)) changedBoxes_ |= box.geometry();
}

void QtPictureBoxGrid::MarkControlChanged(const QWidget& control) {
    if (control.parentWidget() == &frame_ && control.isVisibleTo(&frame_)) changedControls_ |= control.geometry();
}

void QtPictureBoxGrid::SetBoxSize(int box, int widthUnits, int heightUnits) {
    PictureBox& b = Box(box);
    MarkChanged(b);
    const QRect place = b.DeviceRect();
    b.PlaceOnDevicePixels(QRect(place.topLeft(), QSize(pixels_.SizeX(widthUnits), pixels_.SizeY(heightUnits))),
                          pixels_);
    MarkChanged(b);
}

void QtPictureBoxGrid::MoveBox(int box, int leftUnits, int topUnits) {
    PictureBox& b = Box(box);
    MarkChanged(b);
    const QRect place = b.DeviceRect();
    b.PlaceOnDevicePixels(QRect(QPoint(pixels_.PlaceX(leftUnits), pixels_.PlaceY(topUnits)), place.size()), pixels_);
    MarkChanged(b);
}

void QtPictureBoxGrid::SetBoxVisible(int box, bool visible) {
    PictureBox& b = Box(box);
    changedBoxes_ |= b.geometry();
    b.setVisible(visible);
}

void QtPictureBoxGrid::ClearBox(int box) {
    PictureBox& b = Box(box);
    b.ClearImage();
    MarkChanged(b);
}

void QtPictureBoxGrid::SetBoxBackgroundButtonFace(int box) {
    PictureBox& b = Box(box);
    b.SetBackground(ButtonFaceColour());
    MarkChanged(b);
}

void QtPictureBoxGrid::SetBoxBackground(int box, ColourValue colour) {
    PictureBox& b = Box(box);
    b.SetBackground(ToQColor(colour));
    MarkChanged(b);
}

void QtPictureBoxGrid::SetBoxToolTip(int box, const std::string& text) { Box(box).setToolTip(FromUtf8(text)); }

PictureSurface& QtPictureBoxGrid::BoxSurface(int box, const Palette& palette) {
    PictureBox& b = Box(box);
    QImage& image = b.KeptImage();
    // bits() detaches the image, so the surface writes into this box's pixels only.
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    surface_.emplace(pixels, image.width(), image.height(), image.bytesPerLine() / 4, palette);
    b.update();
    MarkChanged(b);
    return *surface_;
}

int QtPictureBoxGrid::FrameWidthUnits() const { return pixels_.UnitsX(frame_.width()); }
int QtPictureBoxGrid::FrameHeightUnits() const { return pixels_.UnitsY(frame_.height()); }

void QtPictureBoxGrid::RepaintFrame() {
    if (changedBoxes_.isEmpty() && changedControls_.isEmpty()) return;
    if (!catchUpQueued_) {
        catchUpQueued_ = true;
        QTimer::singleShot(0, this, [this] { CatchUp(); });
    }
    // Within a display frame of the last repaint: the next repaint, or the event loop once the
    // job is over, shows these changes too.
    if (lastRepaint_.isValid() && lastRepaint_.elapsed() < kDisplayFrameMs) return;
    frame_.repaint(PendingRegion());
    lastRepaint_.start();
}

QRegion QtPictureBoxGrid::PendingRegion() {
    QRegion region(changedBoxes_);
    region += changedControls_;
    changedBoxes_ = QRect();
    changedControls_ = QRect();
    return region;
}

void QtPictureBoxGrid::CatchUp() {
    // The event loop runs again: the job is over, and the next one repaints at once.
    catchUpQueued_ = false;
    lastRepaint_.invalidate();
    if (changedBoxes_.isEmpty() && changedControls_.isEmpty()) return;
    frame_.update(PendingRegion());
}

}  // namespace quilmark::gui
