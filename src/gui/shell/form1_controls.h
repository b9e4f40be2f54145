#pragma once

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace quilmark::gui {

class PictureBox;
struct ScreenUnits;

// The main window's controls, named as the system names them. Owned by the window's client area.
struct Form1Controls {
    QLabel* Label5 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    // Inside Frame1:
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command6 = nullptr;
    PictureBox* shp_image0 = nullptr;  // the template of shp_image; the grid holds the others
    QPlainTextEdit* Text6 = nullptr;
    QTimer* Timer1 = nullptr;
};

// The controls at their design positions, captions, tool-tips, settings and focus order.
Form1Controls CreateForm1Controls(QWidget& client, const ScreenUnits& units);

}  // namespace quilmark::gui
