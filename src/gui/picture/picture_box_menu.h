#pragma once

class QAction;
class QMenu;
class QWidget;

namespace quilmark::gui {

// The menu a right-click on a picture of the grid opens; its items work on that picture.
struct PictureBoxMenu {
    QMenu* mnu_picture = nullptr;
    QAction* mnu_save_png = nullptr;
    QAction* mnu_copy_picture = nullptr;
    QAction* mnu_export_pictures = nullptr;
    QAction* mnu_picture_window = nullptr;
};

PictureBoxMenu CreatePictureBoxMenu(QWidget& owner);

}  // namespace quilmark::gui
