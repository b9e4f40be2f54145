/*
 * Builds the main window's controls and hands back pointers to them in a Form1Controls. Each
 * control is created under the client area or under Frame1, so Qt deletes it with its parent and
 * the struct owns nothing. Places are written in screen units and turned into pixels by the
 * ScreenUnits passed in. The order of creation decides which of two overlapping siblings lies on
 * top, while the keyboard order is set separately at the end. No signals are connected here.
 */
#include "shell/form1_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "shell/screen_units.h"
#include "shell/system_look.h"
#include "sprite/picture_box.h"

namespace quilmark::gui {

namespace {

// left, top, width, height in screen units
struct Place {
    int Left, Top, Width, Height;
};

// Returns the control with its own type, so a call can wrap a new expression and its result can go
// straight into a field. The place counts from the parent's corner: for controls in Frame1 that is
// the frame, not the window.
template <typename Control>
Control* Placed(Control* control, const char* name, const Place& place, const ScreenUnits& units) {
    control->setObjectName(name);
    control->setGeometry(units.ToPixels(place.Left, place.Top, place.Width, place.Height));
    return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, const Place& place, const ScreenUnits& units) {
    return Placed(new QLabel(caption, parent), name, place, units);
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const Place& place, const char* toolTip,
                       const ScreenUnits& units) {
    auto* text = Placed(new QLineEdit(parent), name, place, units);
    text->setToolTip(toolTip);
    return text;
}

// Read-only stops the user's typing, not setText from code. The box can still take focus and have
// its text selected, which is why such boxes have a place in the tab order.
QLineEdit* MakeDisplayBox(QWidget* parent, const char* name, const Place& place, const char* toolTip,
                          const ScreenUnits& units) {
    QLineEdit* text = MakeTextBox(parent, name, place, toolTip, units);
    text->setReadOnly(true);
    SetControlBackground(*text, MenuColour());
    return text;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const Place& place,
                        const char* toolTip, const ScreenUnits& units) {
    auto* button = Placed(new QPushButton(caption, parent), name, place, units);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

Form1Controls CreateForm1Controls(QWidget& client, const ScreenUnits& units) {
    Form1Controls c;
    QWidget* w = &client;

    c.Label5 = MakeLabel(w, "Label5", "Max icons:", {0, 105, 855, 255}, units);
    c.Text5 = MakeTextBox(w, "Text5", {960, 105, 735, 285},
                          "Type the maximum number of icons you want displayed at one time.( If you want too many, you "
                          "might crash due to memory problems, 128MB RAM has a max of about 300)",
                          units);
    // Limits the length only: up to 999 fits, but letters or an empty box get through, so whoever
    // reads the text must cope with them.
    c.Text5->setMaxLength(3);
    c.Label1 = MakeLabel(w, "Label1", "# of files:", {0, 420, 855, 255}, units);
    c.Text1 = MakeDisplayBox(w, "Text1", {945, 420, 750, 285}, "Displays the number of files in your Panzer2.dat file.",
                             units);
    // Its right edge, 0 + 1695, lines up with those of Text5 (960 + 735) and Text1 (945 + 750).
    c.List1 = Placed(new QListWidget(w), "List1", {0, 735, 1695, 5715}, units);
    c.List1->setToolTip("Doubleclick on a shp-file to display the pictures in it.");
    // Qt may then measure one row and use its size for the whole list, which keeps long lists
    // quick; rows of differing heights would be laid out wrongly.
    c.List1->setUniformItemSizes(true);
    SetControlBackground(*c.List1, LightGreen());

    c.Frame1 = Placed(new QGroupBox("Icon View", w), "Frame1", {1800, 0, 7455, 6570}, units);
    StyleAsFrame(*c.Frame1);
    QWidget* f = c.Frame1;
    c.Label2 = MakeLabel(f, "Label2", "Tot # of Icon in shp", {120, 240, 1455, 375}, units);
    c.Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.Text2 = MakeDisplayBox(f, "Text2", {120, 480, 1455, 285}, "Displays the number of pictures in the selected shp-file",
                             units);
    c.Text2->setAlignment(Qt::AlignCenter);
    c.Command3 = MakeButton(f, "Command3", "Prev icon", {1680, 240, 855, 255},
                            "Click to get the previous picture in the selected shp-file", units);
    c.Command4 = MakeButton(f, "Command4", "Next icon", {1680, 480, 855, 255},
                            "Click to get the next picture in the selected shp-file", units);
    c.Label3 = MakeLabel(f, "Label3", "Displayed picture #", {2640, 240, 1575, 255}, units);
    c.Text3 = MakeDisplayBox(f, "Text3", {2640, 480, 1335, 285}, "Displays the current picture-number in the shp-file.",
                             units);
    c.Text3->setAlignment(Qt::AlignCenter);
    c.Command5 = MakeButton(f, "Command5", "Start motion", {4080, 240, 855, 495}, "Click here to get these icons animated.",
                            units);
    c.Label4 = MakeLabel(f, "Label4", "1/100 sec", {5040, 240, 855, 255}, units);
    c.Text4 = MakeTextBox(f, "Text4", {5040, 480, 615, 285},
                          "Type in the interval between display of pictures. (* 1/100 seconds)", units);
    // Two digits reach 99, which is 0.99 seconds in the label's unit. Letters and an empty box are
    // possible here too.
    c.Text4->setMaxLength(2);
    c.Command6 = MakeButton(f, "Command6", "Next series", {6120, 240, 1095, 495},
                            "Click here to get the next series of icons displayed from the selected shp-file.", units);

    c.shp_image0 = Placed(new PictureBox(0, f), "shp_image", {240, 840, 100, 100}, units);
    c.shp_image0->setToolTip("Doubleclick to display data for this icon.");

    // Covers the area where shp_image0 sits and is created after it, so it lies on top while both
    // are visible.
    c.Text6 = Placed(new QPlainTextEdit(f), "Text6", {120, 840, 7095, 5535}, units);
    c.Text6->setLineWrapMode(QPlainTextEdit::NoWrap);
    c.Text6->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.Text6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Neither started nor given an interval here. Qt's default interval is 0, which would fire on
    // every pass of the event loop, so set one before starting it.
    c.Timer1 = new QTimer(w);
    c.Timer1->setObjectName("Timer1");

    // Labels and the frame take no focus; the rest follows the designed order.
    QWidget* order[] = {c.List1, c.Text1, c.shp_image0, c.Command3, c.Text2, c.Text3, c.Text4,
                        c.Command4, c.Command5, c.Command6, c.Text5, c.Text6};
    // Each call puts one control right after the one before it, so the pairs must be linked from
    // front to back to form a single chain.
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    c.List1->setFocus();
    return c;
}

}  // namespace quilmark::gui
