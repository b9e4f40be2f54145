#pragma once

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace quilmark::gui {

// The main window's menus and their items, named as the system names them; the items added for
// the modder's tools carry names of the same kind.
struct Form1Menus {
    QMenu* mnu_file = nullptr;
    QAction* mnu_open = nullptr;
    QMenu* mnu_recent = nullptr;  // its items are the recent archives
    QAction* mnu_slash = nullptr;
    QAction* mnu_exit = nullptr;
    QMenu* mnu_imp = nullptr;
    QAction* mnu_ext = nullptr;
    QAction* mnu_make = nullptr;
    QAction* mnu_edit_slash = nullptr;
    QAction* mnu_import = nullptr;
    QAction* mnu_put = nullptr;
    QAction* mnu_remove = nullptr;
    QAction* mnu_diff = nullptr;
    QMenu* mnu_rep = nullptr;
    QAction* mnu_save = nullptr;
    QAction* mnu_skillin3 = nullptr;
    QAction* mnu_read_filelist = nullptr;
    QMenu* mnu_view = nullptr;  // its items are the palettes the open archive offers
    QActionGroup* mnu_palettes = nullptr;
};

Form1Menus CreateForm1Menus(QMenuBar& bar);

// Adds an item to menu under an object name, by which the tests find it.
QAction* AddItem(QMenu& menu, const char* name, const char* caption);

}  // namespace quilmark::gui
