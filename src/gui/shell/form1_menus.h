#pragma once

class QAction;
class QMenu;
class QMenuBar;

namespace quilmark::gui {

// The main window's three menus and their items, named as the system names them.
struct Form1Menus {
    QMenu* mnu_file = nullptr;
    QAction* mnu_open = nullptr;
    QAction* mnu_slash = nullptr;
    QAction* mnu_exit = nullptr;
    QMenu* mnu_imp = nullptr;
    QAction* mnu_ext = nullptr;
    QAction* mnu_make = nullptr;
    QMenu* mnu_rep = nullptr;
    QAction* mnu_save = nullptr;
    QAction* mnu_skillin3 = nullptr;
    QAction* mnu_read_filelist = nullptr;
};

Form1Menus CreateForm1Menus(QMenuBar& bar);

}  // namespace quilmark::gui
