/*
 * Draws a magnified picture in a scroll area and turns wheel, drag and scroll bar input into
 * changes of the Magnifier inside the PictureWindowState it is given. Zoom, scroll position and
 * viewport size are kept there in device pixels; the scroll bars mirror them, and mouse positions
 * are converted from Qt's logical pixels on arrival. After a change the view works out the pixel
 * under the pointer again and asks for a repaint, and paintEvent renders just the exposed part.
 */
#include "picture/magnified_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "picture/magnified_image.h"

namespace quilmark::gui {

namespace {

// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
constexpr int kScrollStep = 24;  // device pixels a scroll bar's arrow moves

ColourValue ColourOf(const QColor& colour) { return MakeColour(colour.red(), colour.green(), colour.blue()); }

}  // namespace

// Holds the state by reference, so the state has to outlive the view.
MagnifiedView::MagnifiedView(PictureWindowState& state, QWidget* parent) : QAbstractScrollArea(parent), state_(state) {
    setObjectName("MagnifiedView");
    // Without tracking, moves arrive only while a button is down, and the pixel under the pointer
    // could not be followed.
    viewport()->setMouseTracking(true);
    // Every pixel of the viewport is painted here.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
}

void MagnifiedView::SetColours(const Palette& colours) {
    colours_ = colours;
    viewport()->update();
    emit pointerChanged();  // the colour under the pointer may be another
}

double MagnifiedView::Ratio() const { return viewport()->devicePixelRatioF(); }

QSize MagnifiedView::DeviceSize() const {
    // A partly covered device pixel counts as whole: 101 wide at ratio 1.25 is 126.25 and gives
    // 127. The small subtraction absorbs rounding noise, as 100 * 1.1 comes out just above 110 and
    // would otherwise give 111.
    const double ratio = Ratio();
    return {static_cast<int>(std::ceil(viewport()->width() * ratio - 1e-6)),
            static_cast<int>(std::ceil(viewport()->height() * ratio - 1e-6))};
}

QPoint MagnifiedView::DevicePoint(QPointF toolkitPoint) const {
    const double ratio = Ratio();
    // Rounds down rather than towards zero, so a drag just outside the left edge, at -0.4, gives
    // -1 and not pixel 0.
    return {static_cast<int>(std::floor(toolkitPoint.x() * ratio)), static_cast<int>(std::floor(toolkitPoint.y() * ratio))};
}

void MagnifiedView::TakeRoomOfHiddenWindow() {
    // This is the size the viewport would have with the scroll bars hidden. Only the Magnifier
    // learns of it; bars and painting wait for Refresh.
    const QSize room = maximumViewportSize();
    const double ratio = Ratio();
    state_.View().SetViewportSize(static_cast<int>(std::ceil(room.width() * ratio - 1e-6)),
                                  static_cast<int>(std::ceil(room.height() * ratio - 1e-6)));
}

void MagnifiedView::Refresh() {
    const QSize device = DeviceSize();
    // The size comes first, since the scroll bars take their page steps from the Magnifier.
    state_.View().SetViewportSize(device.width(), device.height());
    UpdateScrollBars();
    PointAt(pointer_);
    viewport()->update();
}

void MagnifiedView::UpdateScrollBars() {
    const Magnifier& view = state_.View();
    // Changing a bar's range or value can call scrollContentsBy at once. Unguarded, that would
    // scroll the Magnifier to a mix of one new and one old bar position.
    updatingBars_ = true;
    horizontalScrollBar()->setRange(0, view.MaxScrollX());
    // Keeps the step at 1 or more while the viewport has no size.
    horizontalScrollBar()->setPageStep(std::max(1, view.ViewportWidth()));
    horizontalScrollBar()->setValue(view.ScrollX());
    verticalScrollBar()->setRange(0, view.MaxScrollY());
    verticalScrollBar()->setPageStep(std::max(1, view.ViewportHeight()));
    verticalScrollBar()->setValue(view.ScrollY());
    updatingBars_ = false;
}

void MagnifiedView::ZoomBy(int steps, std::optional<QPoint> anchor) {
    Magnifier& view = state_.View();
    // The anchor is in device pixels; without one the zoom is about the middle of the viewport.
    const QPoint at = anchor.value_or(QPoint(view.ViewportWidth() / 2, view.ViewportHeight() / 2));
    if (!view.SetZoom(view.Zoom() + steps, at.x(), at.y())) return;
    Refresh();
    emit zoomChanged();
}

void MagnifiedView::PointAt(std::optional<QPoint> devicePoint) {
    // Remembered so that Refresh and scrolling can look up the same spot again: the picture may
    // have moved under a pointer that stood still.
    pointer_ = devicePoint;
    const std::optional<PicturePoint> before = state_.PointerPixel();
    if (devicePoint) {
        state_.PointAt(devicePoint->x(), devicePoint->y());
    } else {
        state_.PointerLeft();
    }
    if (state_.PointerPixel() != before) emit pointerChanged();
}

void MagnifiedView::paintEvent(QPaintEvent* event) {
    const QSize device = DeviceSize();
    if (frame_.size() != device) frame_ = QImage(device, QImage::Format_RGB32);
    // The image is null when the viewport has no area or the memory could not be had.
    if (frame_.isNull()) return;
    // The exposed part, widened to whole device pixels.
    const double ratio = Ratio();
    const QRect exposed = event->rect();
    const int left = std::max(0, static_cast<int>(std::floor(exposed.left() * ratio)));
    const int top = std::max(0, static_cast<int>(std::floor(exposed.top() * ratio)));
    // QRect's right() is the last column inside, hence the + 1. At ratio 1.5 the columns 3 to 4
    // become 4 up to but not including 8.
    const int right = std::min(device.width(), static_cast<int>(std::ceil((exposed.right() + 1) * ratio)));
    const int bottom = std::min(device.height(), static_cast<int>(std::ceil((exposed.bottom() + 1) * ratio)));
    if (right <= left || bottom <= top) return;
    const ViewportArea area{left, top, right - left, bottom - top};
    auto* pixels = reinterpret_cast<std::uint32_t*>(frame_.bits());
    // The stride counts pixels, not bytes, at four bytes per RGB32 pixel. The renderer gets a
    // pointer to the area's top left corner within the frame.
    const std::ptrdiff_t stride = frame_.bytesPerLine() / 4;
    RenderMagnified(state_.Pixels(), colours_, state_.ChosenBackdrop(), state_.View(),
                    ColourOf(palette().color(QPalette::Window)), area, pixels + stride * top + left, stride);

    QPainter painter(viewport());
    // From here on in device pixels: one image pixel to one screen pixel.
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawImage(QPoint(left, top), frame_, QRect(left, top, area.Width, area.Height));
}

void MagnifiedView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Refresh();
}

void MagnifiedView::scrollContentsBy(int, int) {
    if (updatingBars_) return;
    state_.View().ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    PointAt(pointer_);
    viewport()->update();
}

void MagnifiedView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Touchpads send small deltas; a step is taken per whole notch.
    wheelRemainder_ += event->angleDelta().y();
    // Deltas of 50, 50 and 50 add up to 150: one step, with 30 kept. Division rounds towards zero,
    // so -150 likewise gives -1 and keeps -30.
    const int steps = wheelRemainder_ / kWheelNotch;
    wheelRemainder_ -= steps * kWheelNotch;
    if (steps != 0) ZoomBy(steps, DevicePoint(event->position()));
    event->accept();
}

void MagnifiedView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = DevicePoint(event->position());
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void MagnifiedView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = DevicePoint(event->position());
    if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = at - *dragFrom_;
        // Moves along with the pointer, so each event scrolls only by the distance since the last
        // one.
        dragFrom_ = at;
        Magnifier& view = state_.View();
        // Subtracting makes the picture follow the hand: 10 pixels to the right lower ScrollX by
        // 10.
        view.ScrollTo(view.ScrollX() - moved.x(), view.ScrollY() - moved.y());
        UpdateScrollBars();
        viewport()->update();
    }
    // Comes after the scrolling, so the pixel is looked up at the new position.
    PointAt(at);
}

void MagnifiedView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_.reset();
        viewport()->setCursor(Qt::CrossCursor);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

bool MagnifiedView::viewportEvent(QEvent* event) {
    // Clears the remembered position too, so later scrolling does not bring back a pixel for a
    // pointer that has gone.
    if (event->type() == QEvent::Leave) PointAt(std::nullopt);
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace quilmark::gui
