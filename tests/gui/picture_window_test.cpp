/*
 * Checks the window that shows one picture magnified, and the context menu on the grid's pictures
 * that opens it, copies, saves and exports. Most tests build a PictureFixture, which opens an
 * archive with a patterned small picture, a patterned large one and an empty one, then go through
 * RightClick or OpenInWindow. What is painted is judged by grabbing the viewport and recomputing
 * the expected colour from the same pattern functions that made the pictures. File dialogs and
 * colour choices are answered by scripted lists, which also record what was asked.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenuBar>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "archive/form2.h"
#include "archive/palette.h"
#include "convert/png_reader.h"
#include "picture/magnified_image.h"
#include "picture/magnified_view.h"
#include "picture/picture_box_menu.h"
#include "picture/picture_window.h"
#include "shell/form3.h"
#include "shell/system_look.h"
#include "shell_fixture.h"
#include "sprite/picture_box.h"
#include "sprite/qt_picture_box_grid.h"
#include "sprite_fixtures.h"

namespace quilmark::testing {

namespace {

// Pixels (column + row) % 5 == 0 are left unpainted; the others differ from their neighbours.
bool PatternPainted(int column, int row) { return (column + row) % 5 != 0; }
// The result runs from 1 to 250, so it always fits the byte, and 0 and 251 to 255 are never
// painted; the PNG test relies on 255 being free. Pixel (3, 1) gives 1 + (21 + 13) % 250 = 35.
std::uint8_t PatternIndex(int column, int row) { return static_cast<std::uint8_t>(1 + (column * 7 + row * 13) % 250); }

IndexedSurface PatternSurface(int width, int height) {
    IndexedSurface surface(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Pixels skipped here stay unpainted in the surface, which is what the checkerboard
            // and transparency tests look for.
            if (PatternPainted(column, row)) surface.SetPixel(column, row, PatternIndex(column, row));
        }
    }
    return surface;
}


// The colour of the magnified view's device pixel, from a grab of its viewport.
QColor ViewPixel(const QImage& viewport, int x, int y) { return viewport.pixelColor(x, y); }

// The main window over an archive whose TANK.SHP holds a 10 x 6 pattern, a 200 x 150 pattern and
// an empty picture, with a palette of 256 distinct colours; TANK.SHP shown.
struct PictureFixture {
    Shell Window;
    // Bound to a member of Window, so Window has to be declared first.
    gui::Form1& Form = *Window.Form;
    std::string ArchivePath;

    PictureFixture() {
        // The size is 6 x 6, but a start of 9 lies beyond the last index 5, so the picture has a
        // size and nothing to paint.
        const EncodedPicture empty{Header(5, 5, 9, 0, 3, 3), {}};
        ArchivePath = Window.Folder.Write(
            "PANZER2.DAT",
            BuildArchiveBytes({{"TANK.SHP", BuildShpEntry({EncodePicture(PatternSurface(10, 6)),
                                                            EncodePicture(PatternSurface(200, 150)), empty})},
                               {"GAME.PAL", DistinctPaletteEntry()}}));
        Form.form2().OpenFromCommandLine(ArchivePath);
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
        // Fills the grid with the pictures of TANK.SHP; without it the boxes would have no
        // pictures to right-click.
        Click(0);
    }
    void Click(int line) {
        QListWidget& list = *Form.controls().List1;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(line)).center());
    }
    // A right-click on the box; true when the picture menu came up (it is closed again).
    bool RightClick(int box) {
        gui::PictureBox& b = Form.grid().Box(box);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), b.mapToGlobal(QPoint(1, 1)));
        // Delivered directly to the box, so the handler has run when this returns and the menu's
        // state can be read at once.
        QApplication::sendEvent(&b, &event);
        QMenu& menu = *Form.pictureMenu().mnu_picture;
        const bool shown = menu.isVisible();
        menu.hide();
        return shown;
    }
    // Failures are thrown because QVERIFY leaves its function with a plain return, which a
    // function returning a reference cannot do.
    gui::PictureWindow& OpenInWindow(int box) {
        if (!RightClick(box)) throw std::runtime_error("no picture menu");
        Form.pictureMenu().mnu_picture_window->trigger();
        gui::PictureWindow& window = Form.pictureWindow();
        if (!QTest::qWaitForWindowExposed(&window)) throw std::runtime_error("picture window not shown");
        return window;
    }
    // Refers to the live palette: once another archive is opened it yields that archive's colours,
    // so compare against a separate Palette after such a step.
    const Palette& Colours() const { return Window.State.Archive.Palette; }
};

// Only the viewport is grabbed, without frame or scroll bars, so its pixels match the Magnifier's
// coordinates.
QImage GrabViewport(const gui::PictureWindow& window) { return window.controls().View->viewport()->grab().toImage(); }

// Every device pixel of the picture's squares, as far as the viewport shows them, is the picture
// pixel's colour, or the checkerboard's behind an unpainted one.
void ExpectMagnified(const gui::PictureWindow& window, const Palette& palette, int width, int height) {
    const QImage shown = GrabViewport(window);
    // Origin and zoom are taken from the window's own state, so this checks the painting against
    // them, whatever zoom or scroll position the test has set.
    const Magnifier& view = window.State().View();
    const int zoom = view.Zoom();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Two opposite corners of each magnified square are enough to notice a wrong square
            // size or a shifted origin. At zoom 1 both are the same pixel.
            for (const QPoint corner : {QPoint(0, 0), QPoint(zoom - 1, zoom - 1)}) {
                const int x = view.OriginX() + column * zoom + corner.x();
                const int y = view.OriginY() + row * zoom + corner.y();
                // A scrolled picture has an origin left of or above the viewport; squares outside
                // the grab are passed over.
                if (x < 0 || y < 0 || x >= shown.width() || y >= shown.height()) continue;
                QColor expected = gui::ToQColor(palette[PatternIndex(column, row)]);
                if (!PatternPainted(column, row)) {
                    // The checkerboard is counted from the picture's corner, not the viewport's,
                    // so it moves along when the picture is scrolled. Squares whose column and row
                    // numbers add up to an even number are light.
                    const int square = (x - view.OriginX()) / kCheckerSquare + (y - view.OriginY()) / kCheckerSquare;
                    expected = gui::ToQColor(square % 2 == 0 ? kCheckerLight : kCheckerDark);
                }
                // Ends this helper at the first mismatch and names the picture pixel and the
                // device pixel.
                QVERIFY2(ViewPixel(shown, x, y) == expected,
                         qPrintable(QString("pixel %1,%2 at device %3,%4").arg(column).arg(row).arg(x).arg(y)));
            }
        }
    }
}

QString Text(const QLabel* label) { return label->text(); }

// The pointer moved to a point of the widget, no button held.
void MoveTo(QWidget& widget, QPoint at) {
    // Sent straight to the widget without moving the system's pointer; the labels are up to date
    // when sendEvent returns.
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

}  // namespace

class PictureWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots one after the other. None leaves anything for the next, as each
    // builds its own window and scratch folder.
    void pictureMenuOnlyOnPicturesOfASpriteEntry();
    void openShowsThePictureMagnifiedAtTheZoomThatFits();
    void prevAndNextStepThroughTheEntry();
    void keysWheelAndButtonsZoom();
    void scrollBarsMoveALargePicture();
    void pointerShowsIndexAndColour();
    void backdropIsACheckerboardOrAChosenColour();
    void newColoursRepaintThePicture();
    void thePaletteChosenInTheViewMenuRepaintsThePicture();
    void copyPictureGivesAnImageWithTransparency();
    void savePictureAsPngWritesTheFileExportWrites();
    void exportAllPicturesShowsItsProgressAndReport();
    void anArchiveGoneIsAMessage();
    void hugePicturesCostNothingToStepTo();
};

void PictureWindowTest::pictureMenuOnlyOnPicturesOfASpriteEntry() {
    PictureFixture f;
    const gui::PictureBoxMenu& menu = f.Form.pictureMenu();
    QStringList captions;
    for (const QAction* item : menu.mnu_picture->actions()) captions << item->text();
    QCOMPARE(captions, QStringList({"Save picture as PNG...", "Copy picture", "Export all pictures of this entry...",
                                    "Open in picture window"}));
    QVERIFY(f.RightClick(1));
    // Box 3 holds the empty picture: having nothing painted does not keep the menu away.
    QVERIFY(f.RightClick(3));
    QVERIFY(!f.RightClick(4));  // beyond the series
    f.Click(1);                 // the palette chart
    // Box 1 is now a colour of the chart, not a picture, so no menu comes up, and no message
    // either.
    QVERIFY(!f.RightClick(1));
    QVERIFY(f.Window.Messages.Messages.empty());
}

void PictureWindowTest::openShowsThePictureMagnifiedAtTheZoomThatFits() {
    PictureFixture f;
    gui::PictureWindow& window = f.OpenInWindow(1);
    const gui::PictureWindowControls& c = window.controls();
    QCOMPARE(window.windowTitle(), QString("Picture window - TANK.SHP"));
    QCOMPARE(Text(c.Position), QString("Picture 1 of 3"));
    // Cols and Rows are last indices, so 9 and 5 stand for 10 x 6 pixels.
    QCOMPARE(Text(c.Header), QString("Cols 9, Rows 5, ColStart 0, RowStart 0, ColEnd 9, RowEnd 5 (10 x 6 pixels)"));
    QCOMPARE(Text(c.Note), QString());
    const Magnifier& view = window.State().View();
    // 16 is the largest zoom, which is why ZoomIn is off below although the viewport may have room
    // for more.
    QCOMPARE(view.Zoom(), 16);  // 160 x 96 device pixels fit
    QCOMPARE(Text(c.Zoom), QString("16 x"));
    QVERIFY(!c.ZoomIn->isEnabled());
    QVERIFY(c.ZoomOut->isEnabled());
    QVERIFY(!c.PreviousPicture->isEnabled());
    QVERIFY(c.NextPicture->isEnabled());
    ExpectMagnified(window, f.Colours(), 10, 6);
    // Around the picture the window's own colour, not the picture's.
    QCOMPARE(ViewPixel(GrabViewport(window), view.OriginX() - 1, view.OriginY()), window.palette().color(QPalette::Window));
}

void PictureWindowTest::prevAndNextStepThroughTheEntry() {
    PictureFixture f;
    gui::PictureWindow& window = f.OpenInWindow(2);
    const gui::PictureWindowControls& c = window.controls();
    QCOMPARE(Text(c.Position), QString("Picture 2 of 3"));
    // Remembered because the 200 x 150 picture opens at a smaller zoom than the 16 picture 1 gets
    // when it is opened directly.
    const int opened = window.State().View().Zoom();
    QTest::mouseClick(c.NextPicture, Qt::LeftButton);
    QCOMPARE(Text(c.Position), QString("Picture 3 of 3"));
    QCOMPARE(Text(c.Note), QString("An empty picture: a start lies outside its size, nothing is painted"));
    // The last picture: there is no wrapping round to the first.
    QVERIFY(!c.NextPicture->isEnabled());
    QTest::mouseClick(c.PreviousPicture, Qt::LeftButton);
    QTest::mouseClick(c.PreviousPicture, Qt::LeftButton);
    QCOMPARE(Text(c.Position), QString("Picture 1 of 3"));
    QVERIFY(!c.PreviousPicture->isEnabled());
    // Stepping keeps the zoom the first picture was opened at.
    QCOMPARE(window.State().View().Zoom(), opened);
    ExpectMagnified(window, f.Colours(), 10, 6);
}

void PictureWindowTest::keysWheelAndButtonsZoom() {
    PictureFixture f;
    gui::PictureWindow& window = f.OpenInWindow(2);
    const gui::PictureWindowControls& c = window.controls();
    const Magnifier& view = window.State().View();
    // The steps below need a fitting zoom from 2 to 13: one step down must not reach below 1, and
    // three steps up must not go beyond 16.
    const int fitting = view.Zoom();
    QTest::keyClick(&window, Qt::Key_Plus);
    QCOMPARE(view.Zoom(), fitting + 1);
    QTest::keyClick(&window, Qt::Key_Minus);
    QTest::keyClick(&window, Qt::Key_Minus);
    QCOMPARE(view.Zoom(), fitting - 1);
    QTest::mouseClick(c.ZoomIn, Qt::LeftButton);
    QCOMPARE(Text(c.Zoom), QString("%1 x").arg(fitting));

    // Ctrl with the wheel zooms about the pointer: the pixel under it stays under it.
    QWidget* viewport = c.View->viewport();
    // Away from the centre on purpose, so that zooming about the middle of the viewport would
    // shift the pixel under the pointer and be noticed.
    const QPoint at(viewport->width() / 3, viewport->height() / 4);
    const QPoint device = c.View->DevicePoint(at);
    const std::optional<PicturePoint> under = view.PixelAt(device.x(), device.y());
    // Without this check two empty results would compare equal further down and prove nothing.
    QVERIFY(under.has_value());
    // Qt reports 120 for one notch of a usual wheel, so this is three notches and raises the zoom
    // by three.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, QPoint(0, 3 * 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QCOMPARE(view.Zoom(), fitting + 3);
    QCOMPARE(view.PixelAt(device.x(), device.y()), under);
    // Twenty presses are more than the 15 steps between 1 and 16, so the limit is reached from any
    // zoom and the surplus presses must do nothing.
    for (int i = 0; i < 20; ++i) QTest::keyClick(&window, Qt::Key_Plus);
    QCOMPARE(view.Zoom(), 16);
    QVERIFY(!c.ZoomIn->isEnabled());
    for (int i = 0; i < 20; ++i) QTest::keyClick(&window, Qt::Key_Minus);
    QCOMPARE(view.Zoom(), 1);
    QVERIFY(!c.ZoomOut->isEnabled());
    ExpectMagnified(window, f.Colours(), 200, 150);
}

void PictureWindowTest::scrollBarsMoveALargePicture() {
    PictureFixture f;
    gui::PictureWindow& window = f.OpenInWindow(2);
    const gui::PictureWindowControls& c = window.controls();
    // Enough presses to reach zoom 16 whatever zoom fitted at opening.
    for (int i = 0; i < 16; ++i) QTest::keyClick(&window, Qt::Key_Plus);
    const Magnifier& view = window.State().View();
    QScrollBar& across = *c.View->horizontalScrollBar();
    QScrollBar& down = *c.View->verticalScrollBar();
    // The bars count device pixels: the picture is 200 * 16 = 3200 wide, and the range is what
    // does not fit into the viewport. Down it is 150 * 16 = 2400 in the same way.
    QCOMPARE(across.maximum(), 200 * 16 - view.ViewportWidth());
    QCOMPARE(down.maximum(), 150 * 16 - view.ViewportHeight());
    across.setValue(1000);
    down.setValue(down.maximum());
    QCOMPARE(view.ScrollX(), 1000);
    // 1000 / 16 is 62 with 8 left over, so the viewport starts in the middle of column 62. The
    // integer division names the column that is partly visible.
    QCOMPARE(view.PixelAt(0, 0), (PicturePoint{1000 / 16, down.maximum() / 16}));
    ExpectMagnified(window, f.Colours(), 200, 150);
}

void PictureWindowTest::pointerShowsIndexAndColour() {
    PictureFixture f;
    gui::PictureWindow& window = f.OpenInWindow(1);
    const gui::PictureWindowControls& c = window.controls();
    const Magnifier& view = window.State().View();
    QWidget* viewport = c.View->viewport();
    // The middle of picture pixel (3, 1), and of (4, 1), which is unpainted; toolkit pixels are
    // device pixels in this test.
    MoveTo(*viewport, QPoint(view.OriginX() + 3 * 16 + 8, view.OriginY() + 16 + 8));
    const ColourValue colour = f.Colours()[PatternIndex(3, 1)];
    QCOMPARE(Text(c.Pointer), QString("Column 3, row 1: index %1 (red %2, green %3, blue %4)")
                                  .arg(PatternIndex(3, 1))
                                  .arg(RedOf(colour))
                                  .arg(GreenOf(colour))
                                  .arg(BlueOf(colour)));
    MoveTo(*viewport, QPoint(view.OriginX() + 4 * 16 + 8, view.OriginY() + 16 + 8));
    // 4 + 1 is a multiple of 5, so the pattern leaves this pixel out.
    QCOMPARE(Text(c.Pointer), QString("Column 4, row 1: not painted"));
    MoveTo(*viewport, QPoint(view.OriginX() - 2, view.OriginY()));
    // Off the picture the label is cleared and does not keep the last pixel's text.
    QCOMPARE(Text(c.Pointer), QString());
}

void PictureWindowTest::backdropIsACheckerboardOrAChosenColour() {
    PictureFixture f;
    ScriptedChoices choices;
    // The answers are used in this order: the first question is cancelled, the second gets a
    // colour.
    choices.Colours = {std::nullopt, MakeColour(0, 128, 255)};
    RecordingMessageSink messages;
    // A window of its own, so that it asks this test's choices and not the main form's. It is
    // declared after choices and messages and is therefore destroyed before them.
    gui::PictureWindow window(f.Form.units(), messages, choices);
    window.ShowPicture(WindowEntryOf(f.Window.State.Archive, 0), 1, f.Colours());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QComboBox& backdrop = *window.controls().Backdrop;
    QCOMPARE(backdrop.currentText(), QString("Checkerboard"));
    QCOMPARE(backdrop.itemText(gui::PictureWindow::kColourItem), QString("Colour #FF00FF"));
    QCOMPARE(backdrop.itemText(gui::PictureWindow::kOtherColourItem), QString("Other colour..."));
    const Magnifier& view = window.State().View();
    // Column and row 0 add up to 0, a multiple of 5, so the backdrop shows here.
    const QPoint unpainted(view.OriginX() + 1, view.OriginY() + 1);  // picture pixel (0, 0)

    window.Backdrop_Chosen(gui::PictureWindow::kColourItem);
    QCOMPARE(ViewPixel(GrabViewport(window), unpainted.x(), unpainted.y()), QColor(255, 0, 255));
    window.Backdrop_Chosen(gui::PictureWindow::kOtherColourItem);  // cancelled
    // Cancelling puts the selection back on the colour item, and the colour in use stays.
    QCOMPARE(backdrop.currentIndex(), gui::PictureWindow::kColourItem);
    window.Backdrop_Chosen(gui::PictureWindow::kOtherColourItem);
    // The chosen colour takes the place of the former one in the same item: 0, 128, 255 is 00 80
    // FF in hexadecimal.
    QCOMPARE(backdrop.itemText(gui::PictureWindow::kColourItem), QString("Colour #0080FF"));
    QCOMPARE(backdrop.currentIndex(), gui::PictureWindow::kColourItem);
    QCOMPARE(ViewPixel(GrabViewport(window), unpainted.x(), unpainted.y()), QColor(0, 128, 255));
    const std::string asked = "The colour behind unpainted pixels | " + std::to_string(MakeColour(255, 0, 255));
    // Both questions offered the same starting colour, since the cancelled one had changed
    // nothing.
    QCOMPARE(choices.Asked, (std::vector<std::string>{asked, asked}));
    window.Backdrop_Chosen(gui::PictureWindow::kCheckerboardItem);
    ExpectMagnified(window, f.Colours(), 10, 6);
}

void PictureWindowTest::newColoursRepaintThePicture() {
    PictureFixture f;
    gui::PictureWindow& window = f.OpenInWindow(1);
    Palette builtin{};
    LoadBuiltinPalette(builtin);
    // The picture is not shown anew: the same indices are looked up in the palette handed over
    // here.
    window.SetColours(builtin);
    ExpectMagnified(window, builtin, 10, 6);
}

void PictureWindowTest::thePaletteChosenInTheViewMenuRepaintsThePicture() {
    PictureFixture f;
    gui::PictureWindow& window = f.OpenInWindow(1);
    // The item is looked up by its text; should it be missing, the check below ends the test
    // before the pointer is used.
    QAction* builtinItem = nullptr;
    for (QAction* item : f.Form.menus().mnu_view->actions()) {
        if (item->text() == "Built-in palette") builtinItem = item;
    }
    QVERIFY(builtinItem != nullptr);
    builtinItem->trigger();
    Palette builtin{};
    LoadBuiltinPalette(builtin);
    ExpectMagnified(window, builtin, 10, 6);
    // Another archive's colours are not this picture's: the window keeps those of its own.
    std::vector<std::uint8_t> grey(1024, 0x80);
    f.Form.form2().OpenFromCommandLine(
        f.Window.Folder.Write("MODGEN.DAT", BuildArchiveBytes({{"GAME.PAL", grey}, {"END.TXT", {}}})));
    // Confirms that the main form's palette really did change; only then does the check of the
    // window's colours say anything.
    QCOMPARE(f.Window.State.Archive.Palette[1], MakeColour(0x80, 0x80, 0x80));
    ExpectMagnified(window, builtin, 10, 6);
}

void PictureWindowTest::copyPictureGivesAnImageWithTransparency() {
    PictureFixture f;
    // Chooses the picture that mnu_copy_picture copies; the same is needed again before the second
    // copy below.
    QVERIFY(f.RightClick(1));
    f.Form.pictureMenu().mnu_copy_picture->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(10, 6));
    QVERIFY(copied.hasAlphaChannel());
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 10; ++column) {
            const QColor pixel = copied.pixelColor(column, row);
            if (PatternPainted(column, row)) {
                QCOMPARE(pixel, gui::ToQColor(f.Colours()[PatternIndex(column, row)]));
            } else {
                // Only the alpha counts for unpainted pixels; their red, green and blue are not
                // looked at.
                QCOMPARE(pixel.alpha(), 0);
            }
        }
    }
    // The empty picture: its size, nothing painted.
    QVERIFY(f.RightClick(3));
    f.Form.pictureMenu().mnu_copy_picture->trigger();
    const QImage empty = QApplication::clipboard()->image();
    // Rows and Cols of 5 make 6 x 6: an empty picture is copied at its full size, without a
    // message.
    QCOMPARE(empty.size(), QSize(6, 6));
    QCOMPARE(empty.pixelColor(2, 2).alpha(), 0);
    QVERIFY(f.Window.Messages.Messages.empty());
}

void PictureWindowTest::savePictureAsPngWritesTheFileExportWrites() {
    PictureFixture f;
    ScriptedChoices& choices = f.Window.Choices;
    const std::string path = f.Window.Folder.File("saved.png");
    // The first save is cancelled and must leave no file; the second gets a path.
    choices.PngsToSave = {std::nullopt, path};
    QVERIFY(f.RightClick(1));
    f.Form.pictureMenu().mnu_save_png->trigger();  // cancelled
    QVERIFY(!std::filesystem::exists(path));
    QVERIFY(f.RightClick(1));
    f.Form.pictureMenu().mnu_save_png->trigger();
    // The name offered is made of the entry's name and the picture's number in four digits, in the
    // archive's own folder. The file is then written to the path answered, saved.png, not to the
    // one offered.
    const std::string asked = "Save picture 1 of " + f.ArchivePath + ": TANK.SHP as | " + f.Window.Folder.File("TANK_0001.png");
    QCOMPARE(choices.Asked, (std::vector<std::string>{asked, asked}));
    QVERIFY(f.Window.Messages.Messages.empty());
    const PngPicture png = ReadPng(path, 32768);
    QCOMPARE(png.Width, 10);
    QCOMPARE(png.Height, 6);
    QVERIFY(png.Indexed());
    // The highest index no picture of the entry paints marks the unpainted pixels.
    QCOMPARE(int{png.Palette[255].Alpha}, 0);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 10; ++column) {
            const std::uint8_t expected = PatternPainted(column, row) ? PatternIndex(column, row) : 255;
            // One byte for each pixel, row after row without padding, so (column, row) is at row *
            // 10 + column.
            QCOMPARE(int{png.Pixels[static_cast<std::size_t>(row * 10 + column)]}, int{expected});
        }
    }
    // The empty picture has its size and only the transparent index.
    choices.PngsToSave = {path};
    QVERIFY(f.RightClick(3));
    f.Form.pictureMenu().mnu_save_png->trigger();
    QCOMPARE(ReadPng(path, 32768).Pixels, std::vector<std::uint8_t>(36, 255));
}

void PictureWindowTest::exportAllPicturesShowsItsProgressAndReport() {
    PictureFixture f;
    ScriptedChoices& choices = f.Window.Choices;
    const std::string out = f.Window.Folder.File("out");
    std::filesystem::create_directory(out);
    choices.Folders = {out};
    // Which box was clicked does not matter to the export: from box 2 it still writes pictures 1
    // to 3.
    QVERIFY(f.RightClick(2));
    f.Form.pictureMenu().mnu_export_pictures->trigger();
    QCOMPARE(choices.Asked, (std::vector<std::string>{"Export all pictures of " + f.ArchivePath + ": TANK.SHP into | " +
                                                      f.Window.Folder.Path() + "/"}));
    // The empty picture gets a file too, so the file numbers match the picture numbers.
    QCOMPARE(FolderNames(out), (std::vector<std::string>{"TANK.json", "TANK_0001.png", "TANK_0002.png", "TANK_0003.png"}));
    QCOMPARE(f.Window.Messages.Messages,
             (std::vector<std::string>{f.ArchivePath + ": TANK.SHP: 3 pictures exported into " + out +
                                       ", with the manifest TANK.json"}));
    // The progress window went through the pictures and closed as a finished tool's run does.
    gui::Form3& form3 = f.Form.form3();
    QVERIFY(form3.isHidden());
    QCOMPARE(form3.Caption(), std::string("Quilmark - "));
    // The bars keep their values after the window has closed, so the run can be judged afterwards:
    // three pictures, three steps.
    QCOMPARE(form3.controls().ProgressBar2->maximum(), 3);
    QCOMPARE(form3.controls().ProgressBar2->value(), 3);
    // isHidden() asks for the bar's own state. isVisible() would be false anyway inside a closed
    // window and so would show nothing.
    QVERIFY(form3.controls().ProgressBar2->isHidden());

    // A folder that cannot take the files: the message names the file.
    choices.Folders = {f.Window.Folder.File("gone")};
    QVERIFY(f.RightClick(2));
    f.Form.pictureMenu().mnu_export_pictures->trigger();
    QCOMPARE(f.Window.Messages.Messages.size(), std::size_t{2});
    QVERIFY2(f.Window.Messages.Messages[1].find(f.Window.Folder.File("gone/TANK_0001.png")) != std::string::npos,
             f.Window.Messages.Messages[1].c_str());
    // The progress window has to close after a failed export as well.
    QVERIFY(form3.isHidden());
}

void PictureWindowTest::anArchiveGoneIsAMessage() {
    PictureFixture f;
    gui::PictureWindow& window = f.OpenInWindow(1);
    // Removed while the window is open: the picture on screen is already decoded, but stepping
    // reads the archive again and fails.
    std::filesystem::remove(f.ArchivePath);
    QTest::mouseClick(window.controls().NextPicture, Qt::LeftButton);
    QCOMPARE(f.Window.Messages.Messages.size(), std::size_t{1});
    QVERIFY(f.Window.Messages.Messages[0].starts_with(f.ArchivePath + ": cannot open"));
    // A failed step leaves the window as it was, with its position and its pixels.
    QCOMPARE(Text(window.controls().Position), QString("Picture 1 of 3"));
    ExpectMagnified(window, f.Colours(), 10, 6);
    // The menu on the grid's pictures says so as well.
    QVERIFY(f.RightClick(2));
    f.Form.pictureMenu().mnu_copy_picture->trigger();
    QCOMPARE(f.Window.Messages.Messages.size(), std::size_t{2});
}

void PictureWindowTest::hugePicturesCostNothingToStepTo() {
    // An entry whose second picture claims 32768 x 32768 pixels and paints none, and whose third
    // claims as many painted ones: neither is held in memory.
    Shell shell;
    // A start of 40000 lies beyond the last index 32767, so this picture is empty whatever its
    // size.
    const EncodedPicture emptyGiant{Header(32767, 32767, 40000, 0, 0, 0), {}};
    // 32768 x 32768 is 1073741824 pixels, 16 times the 67108864 the note at the end gives as the
    // limit.
    const EncodedPicture paintedGiant{Header(32767, 32767, 0, 0, 32767, 0), {0}};
    const std::string archive = shell.Folder.Write(
        "PANZER2.DAT", BuildArchiveBytes({{"GIANT.SHP", BuildShpEntry({SolidPicture(3, 3, 7), emptyGiant, paintedGiant})}}));
    shell.Form->form2().OpenFromCommandLine(archive);
    gui::PictureWindow& window = shell.Form->pictureWindow();
    window.ShowPicture(WindowEntryOf(shell.State.Archive, 0), 2, shell.State.Archive.Palette);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Magnifier& view = window.State().View();
    // At this size no zoom fits, so the window falls back to the smallest.
    QCOMPARE(view.Zoom(), 1);
    QCOMPARE(window.controls().View->horizontalScrollBar()->maximum(), 32768 - view.ViewportWidth());
    // From 1 to the largest zoom in one call, which makes the picture 32768 * 16 = 524288 device
    // pixels high.
    window.controls().View->ZoomBy(15);
    QCOMPARE(window.controls().View->verticalScrollBar()->maximum(), 32768 * 16 - view.ViewportHeight());
    // At zoom 16 this is row 18750, far down the picture, where the checkerboard has to be painted
    // just as at the top.
    window.controls().View->verticalScrollBar()->setValue(300000);
    const QImage shown = GrabViewport(window);
    QCOMPARE(shown.pixelColor(5, 5), gui::ToQColor(kCheckerLight));
    QTest::mouseClick(window.controls().NextPicture, Qt::LeftButton);
    QCOMPARE(window.controls().Note->text(), QString("Not shown: more pixels than the 67108864 a picture may have here"));
    // A picture over the limit leaves no pixels behind, neither its own nor those of the one
    // before, and the reason appears as a note in the window, not as a message.
    QVERIFY(window.State().Pixels() == nullptr);
    QVERIFY(shell.Messages.Messages.empty());
}

}  // namespace quilmark::testing

// Makes this file a test program of its own, separate from the other tests; the moc file has to
// follow because the Q_OBJECT class is declared here.
QTEST_MAIN(quilmark::testing::PictureWindowTest)
#include "picture_window_test.moc"
