#include "shell/system_look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace quilmark::gui {

QColor ButtonFaceColour() { return QApplication::palette().color(QPalette::Button); }

QColor MenuColour() { return QApplication::palette("QMenu").color(QPalette::Window); }

QColor Light3DColour() {
    // Half way from the button face to the highlight edge; styles differ in what they call Midlight.
    const QPalette palette = QApplication::palette();
    const QColor face = palette.color(QPalette::Button);
    const QColor light = palette.color(QPalette::Light);
    return {(face.red() + light.red()) / 2, (face.green() + light.green()) / 2, (face.blue() + light.blue()) / 2};
}

QColor LightGreen() { return {192, 255, 192}; }
QColor LightCyan() { return {192, 255, 255}; }

QColor ToQColor(ColourValue colour) { return {RedOf(colour), GreenOf(colour), BlueOf(colour)}; }

QFont WindowFont() {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(7.5);
    return font;
}

void StyleAsFrame(QWidget& frame) {
    frame.setStyleSheet(
        "QGroupBox { border: 2px groove palette(mid); margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }");
}

void SetControlBackground(QWidget& control, const QColor& colour) {
    QPalette palette = control.palette();
    // Text boxes and lists fill with Base, drop-down boxes with Button.
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    control.setPalette(palette);
}

}  // namespace quilmark::gui
