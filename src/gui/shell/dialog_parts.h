#pragma once

#include <QFont>
#include <QPushButton>
#include <QRect>
#include <string>

class QWidget;

namespace quilmark::gui {

// Pieces the tool and report dialogs share. Their places are given in pixels.

template <typename Control>
Control* PlacedAt(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(QRect(left, top, width, height));
    return control;
}

// The buttons' and captions' font: sans-serif, 9.75 point, bold unless asked otherwise.
QFont DialogFont(bool bold = true, double points = 9.75);

// A push button whose caption wraps onto further lines when it is wider than the button, as the
// dialogs' long captions need. text() is the caption exactly as given.
class WrappingButton : public QPushButton {
    Q_OBJECT

public:
    WrappingButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The folder the dialogs' folder lists start in: the program's working folder, "/" when that
// cannot be read.
std::string StartFolder();

}  // namespace quilmark::gui
