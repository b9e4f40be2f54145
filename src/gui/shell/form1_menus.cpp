/*
 * Builds the main window's menus on the given bar and returns pointers to them and their items.
 * Menus and items appear on screen in the order of the calls, so moving a line moves the item. The
 * bar and the menus own what is created, and the struct only points at it. The recent archives
 * menu and the View menu are left empty, and no item is connected to a handler here.
 */
#include "shell/form1_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace quilmark::gui {

namespace {

QMenu* AddMenu(QMenuBar& bar, const char* name, const char* caption) {
    QMenu* menu = bar.addMenu(caption);
    menu->setObjectName(name);
    // A menu and its entry in the bar are separate objects, so both get the name; a search by name
    // then finds either, depending on the type asked for.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* AddSeparator(QMenu& menu, const char* name) {
    QAction* separator = menu.addSeparator();
    separator->setObjectName(name);
    return separator;
}

}  // namespace

QAction* AddItem(QMenu& menu, const char* name, const char* caption) {
    QAction* item = menu.addAction(caption);
    item->setObjectName(name);
    return item;
}

Form1Menus CreateForm1Menus(QMenuBar& bar) {
    Form1Menus m;
    m.mnu_file = AddMenu(bar, "mnu_file", "File");
    m.mnu_open = AddItem(*m.mnu_file, "mnu_open", "Open");
    m.mnu_recent = m.mnu_file->addMenu("Recent archives");
    m.mnu_recent->setObjectName("mnu_recent");
    m.mnu_recent->menuAction()->setObjectName("mnu_recent");
    m.mnu_slash = AddSeparator(*m.mnu_file, "mnu_slash");
    m.mnu_exit = AddItem(*m.mnu_file, "mnu_exit", "Exit");

    m.mnu_imp = AddMenu(bar, "mnu_imp", "Import/export");
    m.mnu_ext = AddItem(*m.mnu_imp, "mnu_ext", "Extract Panzer2.dat Files");
    m.mnu_make = AddItem(*m.mnu_imp, "mnu_make", "Make Panzer2.dat");
    m.mnu_edit_slash = AddSeparator(*m.mnu_imp, "mnu_edit_slash");
    m.mnu_import = AddItem(*m.mnu_imp, "mnu_import", "Import pictures into a sprite entry...");
    m.mnu_put = AddItem(*m.mnu_imp, "mnu_put", "Put files into the archive...");
    m.mnu_remove = AddItem(*m.mnu_imp, "mnu_remove", "Remove selected entry...");
    m.mnu_diff = AddItem(*m.mnu_imp, "mnu_diff", "Compare with another archive...");

    m.mnu_rep = AddMenu(bar, "mnu_rep", "Reports");
    m.mnu_save = AddItem(*m.mnu_rep, "mnu_save", "Save filelist as \"shplist.txt\"");
    m.mnu_skillin3 = AddSeparator(*m.mnu_rep, "mnu_skillin3");
    m.mnu_read_filelist = AddItem(*m.mnu_rep, "mnu_read_filelist", "Compare current Panzer2.dat with \"shplist.txt\"");

    m.mnu_view = AddMenu(bar, "mnu_view", "View");
    // The group puts nothing into the menu by itself: a palette item must be added to both
    // mnu_view and this group. Being exclusive, it unticks the previous item when another is
    // ticked, which works only for checkable items.
    m.mnu_palettes = new QActionGroup(m.mnu_view);
    m.mnu_palettes->setObjectName("mnu_palettes");
    m.mnu_palettes->setExclusive(true);
    return m;
}

}  // namespace quilmark::gui
