/*
 * Builds the context menu for a picture and returns pointers to the menu and its items, which are
 * not yet connected to anything.
 */
#include "picture/picture_box_menu.h"

#include <QAction>
#include <QMenu>

#include "shell/form1_menus.h"

namespace quilmark::gui {

PictureBoxMenu CreatePictureBoxMenu(QWidget& owner) {
    PictureBoxMenu m;
    // The owner is the menu's Qt parent and deletes it, so the returned pointers must not outlive
    // the owner.
    m.mnu_picture = new QMenu(&owner);
    m.mnu_picture->setObjectName("mnu_picture");
    m.mnu_save_png = AddItem(*m.mnu_picture, "mnu_save_png", "Save picture as PNG...");
    m.mnu_copy_picture = AddItem(*m.mnu_picture, "mnu_copy_picture", "Copy picture");
    m.mnu_export_pictures = AddItem(*m.mnu_picture, "mnu_export_pictures", "Export all pictures of this entry...");
    m.mnu_picture_window = AddItem(*m.mnu_picture, "mnu_picture_window", "Open in picture window");
    return m;
}

}  // namespace quilmark::gui
