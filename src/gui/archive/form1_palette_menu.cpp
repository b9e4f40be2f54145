// The main window's View menu: the palettes the open archive offers, and choosing one.

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <exception>

#include "shell/display_text.h"
#include "shell/form1.h"
#include "sprite/form1_picture_controls.h"
#include "viewer/palette_choice.h"
#include "viewer/palette_grid.h"

namespace quilmark::gui {

void Form1::FillPaletteMenu() {
    // Only opening an archive refills the menu; no palette item is being clicked then.
    menus_.mnu_view->clear();
    const std::vector<OfferedPalette> offered = OfferedPalettes(module1_.Archive);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (offered[i].Choice.Source == PaletteSource::Entry && offered[i - 1].Choice.Source != PaletteSource::Entry) {
            menus_.mnu_view->addSeparator();
        }
        QAction* item = menus_.mnu_view->addAction(AsLiteralCaption(offered[i].Label));
        item->setObjectName(QString("mnu_palette_%1").arg(i));
        item->setCheckable(true);
        menus_.mnu_palettes->addAction(item);
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, index] { mnu_palette_Click(index); });
    }
    MarkPaletteInUse();
}

void Form1::MarkPaletteInUse() {
    // The palette items stand in the order OfferedPalettes gives, which only opening changes.
    const std::vector<OfferedPalette> offered = OfferedPalettes(module1_.Archive);
    const QList<QAction*> items = menus_.mnu_palettes->actions();
    for (qsizetype i = 0; i < items.size() && i < static_cast<qsizetype>(offered.size()); ++i) {
        items[i]->setEnabled(offered[static_cast<std::size_t>(i)].Enabled);
        items[i]->setChecked(offered[static_cast<std::size_t>(i)].InUse);
    }
}

void Form1::mnu_palette_Click(int item) {
    const std::vector<OfferedPalette> offered = OfferedPalettes(module1_.Archive);
    if (item < 0 || item >= static_cast<int>(offered.size())) return;
    try {
        ChoosePalette(module1_.Archive, offered[static_cast<std::size_t>(item)].Choice);
    } catch (const std::exception& error) {
        MarkPaletteInUse();  // the mark goes back to the palette still in use
        messages_.ShowMessage(error.what());
        return;
    }
    pictureControls_->SetFrameCaptionNote(PaletteCaptionNote(module1_.Archive));
    PictureView view = View();
    RepaintInPaletteInUse(view);
    MarkPaletteInUse();
    emit paletteChanged();
}

}  // namespace quilmark::gui
