#pragma once

#include <QColor>
#include <QFont>

#include "archive/palette.h"

class QWidget;

namespace quilmark::gui {

// The platform colours and the font the windows are described in.
QColor ButtonFaceColour();
QColor MenuColour();
// The system's light 3-D colour, a shade lighter than a button's face.
QColor Light3DColour();
QColor LightGreen();  // red 192, green 255, blue 192
QColor LightCyan();   // red 192, green 255, blue 255

QColor ToQColor(ColourValue colour);

// The windows' text font: a small sans-serif face with the metrics of Arial at 7.5 points, so that
// captions fit the designed control sizes.
QFont WindowFont();

// Draws a frame as an etched line with its caption set into the line, and its contents
// starting at its top-left corner.
void StyleAsFrame(QWidget& frame);

// Paints the control's own surface (a text box's, a list's, a drop-down's face) in colour.
void SetControlBackground(QWidget& control, const QColor& colour);

}  // namespace quilmark::gui
