#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <optional>
#include <vector>

#include "shell/screen_units.h"
#include "sprite/colour_surface.h"
#include "sprite/picture_box_grid.h"

class QWidget;

namespace quilmark::gui {

class PictureBox;

// shp_image on the main window: the picture boxes inside Frame1, driven by the picture view
// through the core's PictureBoxGrid. Box 0 is the design-time template; CreateBox adds copies of
// it. Units are turned into device pixels (DevicePixels), so that a picture keeps its true pixels
// at any display scale.
//
// Painting: BoxSurface hands out a surface over a box's kept image; RepaintFrame then puts on
// screen, at once, only the parts of the frame that changed since the last repaint (boxes painted,
// cleared, moved, resized, shown or hidden), so a long series does not redraw the whole window
// for every picture; and it does so at most once per display frame (16 ms), the rest waiting for
// the next repaint or for the event loop.
class QtPictureBoxGrid : public QObject, public PictureBoxGrid {
    Q_OBJECT

public:
    // The template must be a child of frame.
    QtPictureBoxGrid(QWidget& frame, PictureBox& templateBox, const DevicePixels& pixels);

    int BoxCount() const override;
    void CreateBox() override;
    void SetBoxSize(int box, int widthUnits, int heightUnits) override;
    void MoveBox(int box, int leftUnits, int topUnits) override;
    void SetBoxVisible(int box, bool visible) override;
    void ClearBox(int box) override;
    void SetBoxBackgroundButtonFace(int box) override;
    void SetBoxBackground(int box, ColourValue colour) override;
    void SetBoxToolTip(int box, const std::string& text) override;
    PictureSurface& BoxSurface(int box, const Palette& palette) override;
    int FrameWidthUnits() const override;
    int FrameHeightUnits() const override;
    void RepaintFrame() override;

    const DevicePixels& Pixels() const { return pixels_; }

    // Box 0 to BoxCount(); throws std::out_of_range for any other index.
    PictureBox& Box(int box) const;

    // Another control of the frame (a field that a series updates) to repaint with the boxes.
    void MarkControlChanged(const QWidget& control);

signals:
    // A double-click on box `box`, template included.
    void boxDoubleClicked(int box);
    // A right-click on box `box`, at a point of the screen.
    void boxContextMenu(int box, QPoint globalPosition);

private:
    void MarkChanged(const PictureBox& box);
    void CatchUp();
    QRegion PendingRegion();  // and forgets it

    QWidget& frame_;
    DevicePixels pixels_;
    std::vector<PictureBox*> boxes_;  // owned by the frame
    std::optional<ColourSurface> surface_;
    // One rectangle around the boxes changed and one around the fields: far cheaper to keep than
    // the exact region, and a series changes boxes that lie side by side.
    QRect changedBoxes_;
    QRect changedControls_;
    QElapsedTimer lastRepaint_;
    bool catchUpQueued_ = false;
};

}  // namespace quilmark::gui
