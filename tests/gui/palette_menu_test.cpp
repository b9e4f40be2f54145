/*
 * Follows the choice of a palette from the View menu to the places where it shows: the picture,
 * the colour chart, the frame's caption, the checked item and the paletteChanged signal.
 * PaletteShell opens an archive with several palettes, and the tests select a list line, trigger a
 * palette item and compare colours. Opening an archive goes back to GAME.PAL without repainting
 * what is on screen, so the palette in the state and the colours of the shown picture can differ
 * until something is drawn again.
 */
#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "archive/dat_writer.h"
#include "archive/form2.h"
#include "archive/palette.h"
#include "shell/system_look.h"
#include "shell_fixture.h"
#include "sprite/picture_box.h"
#include "sprite/qt_picture_box_grid.h"
#include "sprite_fixtures.h"

namespace quilmark::testing {

namespace {

using Data = std::vector<std::uint8_t>;


// This and the next colour must match what the archive below gives GAME.PAL and NIGHT.PAL.
const QColor kGame(10, 20, 30);
const QColor kNight(0, 0, 80);

// A main window with an archive of a sprite, GAME.PAL and two other palettes open.
struct PaletteShell {
    // Members are initialised in the order they are declared: Form refers into Main and Menus
    // comes from Form, so Main has to stay first.
    Shell Main;
    gui::Form1& Form = *Main.Form;
    const gui::Form1Menus& Menus = Form.menus();
    std::string Path;

    PaletteShell() {
        // List lines follow this order: TANK.SHP is 0 and NIGHT.PAL is 2. The picture is drawn in
        // index 7, the index the tests mostly look up in the palettes. SHORT.PAL has ten bytes and
        // is there to be left out of the menu.
        Path = Main.Folder.Write("PANZER2.DAT", BuildArchiveBytes({{"TANK.SHP", BuildShpEntry({SolidPicture(3, 2, 7)})},
                                                                   {"GAME.PAL", OneColourPaletteEntry(10, 20, 30)},
                                                                   {"NIGHT.PAL", OneColourPaletteEntry(0, 0, 80)},
                                                                   {"SHORT.PAL", Data(10, 0)},
                                                                   {"R&D.PAL", OneColourPaletteEntry(1, 2, 3)}}));
        Form.form2().OpenFromCommandLine(Path);
    }

    QList<QAction*> Items() const { return Menus.mnu_palettes->actions(); }
    // The text must match exactly, with the doubled ampersand in R&&D.PAL. A text not found
    // throws, as a reference cannot be empty.
    QAction& Item(const QString& text) const {
        for (QAction* item : Items()) {
            if (item->text() == text) return *item;
        }
        throw std::runtime_error("no palette item " + text.toStdString());
    }
    QString Checked() const {
        const QAction* checked = Menus.mnu_palettes->checkedAction();
        return checked == nullptr ? QString("(none)") : checked->text();
    }
    void Select(int line) { Form.controls().List1->setCurrentRow(line); }
    QColor Pixel() const { return Form.grid().Box(1).KeptImage().pixelColor(0, 0); }
    QString Caption() const { return Form.controls().Frame1->title(); }
};

QStringList Texts(const QList<QAction*>& items) {
    QStringList texts;
    for (const QAction* item : items) texts << (item->isSeparator() ? QString("-") : item->text());
    return texts;
}

}  // namespace

class PaletteMenuTest : public QObject {
    Q_OBJECT

private slots:
    void viewMenuListsThePalettesTheArchiveOffers();
    void choosingAPaletteRepaintsPicturesAndChartAndNamesIt();
    void openingReturnsToGamePal();
    void aPaletteThatCannotBeReadKeepsTheColoursInUse();
};

void PaletteMenuTest::viewMenuListsThePalettesTheArchiveOffers() {
    Shell fresh;
    const gui::Form1Menus& menus = fresh.Form->menus();
    QCOMPARE(Texts(fresh.Form->menuBar()->actions()), QStringList({"File", "Import/export", "Reports", "View"}));
    QCOMPARE(Texts(menus.mnu_view->actions()), QStringList({"GAME.PAL", "Built-in palette"}));
    // No GAME.PAL has been read yet: the built-in colours are the ones in use.
    QVERIFY(!menus.mnu_palettes->actions()[0]->isEnabled());
    QCOMPARE(menus.mnu_palettes->checkedAction()->text(), QString("Built-in palette"));

    PaletteShell shell;
    QCOMPARE(Texts(shell.Menus.mnu_view->actions()),
             QStringList({"GAME.PAL", "Built-in palette", "-", "NIGHT.PAL", "R&&D.PAL"}));
    QCOMPARE(shell.Checked(), QString("GAME.PAL"));
    for (QAction* item : shell.Items()) QVERIFY2(item->isEnabled(), qPrintable(item->text()));
}

void PaletteMenuTest::choosingAPaletteRepaintsPicturesAndChartAndNamesIt() {
    PaletteShell shell;
    // The spy starts after the archive is open, so it counts the palette choices alone: NIGHT.PAL,
    // R&&D.PAL, built-in and GAME.PAL make the 4 at the end. Selecting a line adds none.
    QSignalSpy changed(&shell.Form, &gui::Form1::paletteChanged);
    shell.Select(0);
    QCOMPARE(shell.Pixel(), kGame);

    shell.Item("NIGHT.PAL").trigger();
    QCOMPARE(shell.Pixel(), kNight);
    QCOMPARE(shell.Caption(), QString("TANK.SHP (palette: NIGHT.PAL)"));
    QCOMPARE(shell.Checked(), QString("NIGHT.PAL"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!shell.Form.grid().Box(1).isHidden());

    shell.Select(2);  // the chart shows the colours in use
    // Box numbers start at 1, so box 8 shows colour 7 and box 256, further down, colour 255.
    QCOMPARE(shell.Form.grid().Box(8).Background(), kNight);
    QCOMPARE(shell.Caption(), QString("NIGHT.PAL (palette: NIGHT.PAL)"));
    shell.Item("R&&D.PAL").trigger();
    QCOMPARE(shell.Form.grid().Box(8).Background(), QColor(1, 2, 3));
    QCOMPARE(shell.Caption(), QString("NIGHT.PAL (palette: R&&D.PAL)"));
    shell.Item("Built-in palette").trigger();
    Palette builtin{};
    LoadBuiltinPalette(builtin);
    QCOMPARE(shell.Form.grid().Box(256).Background(), gui::ToQColor(builtin[255]));
    QCOMPARE(shell.Caption(), QString("NIGHT.PAL (palette: built-in)"));
    shell.Item("GAME.PAL").trigger();
    QCOMPARE(shell.Form.grid().Box(8).Background(), kGame);
    // GAME.PAL is the palette an archive opens with, so the caption carries no note for it.
    QCOMPARE(shell.Caption(), QString("NIGHT.PAL"));
    QCOMPARE(changed.count(), 4);
    QVERIFY(shell.Main.Messages.Messages.empty());
}

void PaletteMenuTest::openingReturnsToGamePal() {
    PaletteShell shell;
    shell.Select(0);
    shell.Item("NIGHT.PAL").trigger();
    // Made after NIGHT.PAL is chosen, so the single signal counted is the one from opening again.
    QSignalSpy changed(&shell.Form, &gui::Form1::paletteChanged);
    shell.Form.form2().OpenFromCommandLine(shell.Path);
    QCOMPARE(shell.Checked(), QString("GAME.PAL"));
    QCOMPARE(shell.Main.State.Archive.Palette[7], MakeColour(10, 20, 30));
    QCOMPARE(changed.count(), 1);
    // The pictures on screen stay as they were painted; only the note of the chosen palette goes.
    QCOMPARE(shell.Pixel(), kNight);
    QCOMPARE(shell.Caption(), QString("TANK.SHP"));
}

void PaletteMenuTest::aPaletteThatCannotBeReadKeepsTheColoursInUse() {
    PaletteShell shell;
    shell.Select(0);
    // The file is replaced while the window has it open: NIGHT.PAL moves from third entry to
    // first, and its new colour 9, 9, 9 would show if it were read by mistake.
    shell.Main.Folder.Write("PANZER2.DAT", BuildArchiveBytes({{"NIGHT.PAL", OneColourPaletteEntry(9, 9, 9)}}));
    shell.Item("NIGHT.PAL").trigger();
    QCOMPARE(shell.Main.Messages.Messages,
             std::vector<std::string>{shell.Path +
                                      ": the archive has changed since it was opened; open it again, then choose the palette"});
    // A refused choice must leave the check mark, the picture and the caption as they were,
    // although the item triggered was NIGHT.PAL.
    QCOMPARE(shell.Checked(), QString("GAME.PAL"));
    QCOMPARE(shell.Pixel(), kGame);
    QCOMPARE(shell.Caption(), QString("TANK.SHP"));
}

}  // namespace quilmark::testing

QTEST_MAIN(quilmark::testing::PaletteMenuTest)
#include "palette_menu_test.moc"
