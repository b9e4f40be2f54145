/*
 * Checks how the main window's picture boxes are created, sized, painted, cleared, moved,
 * repainted and clicked. Each test builds its own Shell, so boxes changed by one test do not reach
 * the next, and works through the grid of its Form. Positions and sizes go in as screen units and
 * are checked in pixels. Painting goes through BoxSurface into a box's kept image, which is read
 * back directly and again through a grab of the widget.
 */
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "archive/palette.h"
#include "shell/form1.h"
#include "shell/system_look.h"
#include "shell_fixture.h"
#include "sprite/picture_box.h"
#include "sprite/qt_picture_box_grid.h"

namespace quilmark::testing {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // An event filter sees an event before the widget does. Qt drops the filter when the counter
    // is destroyed, so a counter may go before its widget.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Count;
        // False lets the paint event go on to the widget, so counting does not change what is
        // drawn.
        return false;
    }
};

class SpriteGuiTest : public QObject {
    Q_OBJECT

private slots:
    void newBoxesCopyTheTemplateAndStayHidden();
    void geometryIsGivenInScreenUnits();
    void surfacePaintsIntoTheKeptImage();
    void keptImageSurvivesHidingAndMoving();
    void repaintTouchesOnlyWhatChanged();
    void doubleClickNamesTheBox();
};

void SpriteGuiTest::newBoxesCopyTheTemplateAndStayHidden() {
    Shell shell;
    gui::QtPictureBoxGrid& grid = shell.Form->grid();
    const gui::PictureBox& model = grid.Box(0);
    grid.CreateBox();
    // Box(13) answers and Box(14) throws, so the count of 13 leaves out box 0, the template, and
    // equals the highest index.
    QCOMPARE(grid.BoxCount(), 13);
    const gui::PictureBox& box = grid.Box(13);
    QCOMPARE(box.Index(), 13);
    QCOMPARE(box.geometry(), model.geometry());
    QCOMPARE(box.parentWidget(), shell.Form->controls().Frame1);
    QCOMPARE(box.toolTip(), model.toolTip());
    QCOMPARE(box.Background(), gui::ButtonFaceColour());
    QVERIFY(box.isHidden());
    QVERIFY(!model.isHidden());  // the template stays as designed
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.Box(14));
}

void SpriteGuiTest::geometryIsGivenInScreenUnits() {
    Shell shell;
    gui::QtPictureBoxGrid& grid = shell.Form->grid();
    const gui::ScreenUnits& u = shell.Form->units();
    // Whole multiples of a pixel convert back exactly: 13 x 8 pixels, less one border pixel on
    // either side, leave an image of 11 x 6.
    grid.SetBoxSize(1, 13 * u.PerPixelX, 8 * u.PerPixelY);
    grid.MoveBox(1, 200, 800);
    QCOMPARE(grid.Box(1).geometry(), QRect(u.ToPixelsX(200), u.ToPixelsY(800), 13, 8));
    QCOMPARE(grid.Box(1).KeptImage().size(), QSize(11, 6));  // inside the one-pixel border
    QCOMPARE(grid.FrameWidthUnits(), shell.Form->controls().Frame1->width() * u.PerPixelX);
    QCOMPARE(grid.FrameHeightUnits(), shell.Form->controls().Frame1->height() * u.PerPixelY);
}

void SpriteGuiTest::surfacePaintsIntoTheKeptImage() {
    Shell shell;
    gui::QtPictureBoxGrid& grid = shell.Form->grid();
    const gui::ScreenUnits& u = shell.Form->units();
    grid.SetBoxSize(2, 7 * u.PerPixelX, 6 * u.PerPixelY);  // a 5 x 4 drawing area
    PictureSurface& surface = grid.BoxSurface(2, shell.State.Archive.Palette);
    QCOMPARE(surface.Width(), 5);
    QCOMPARE(surface.Height(), 4);
    surface.SetPixel(0, 0, 1);
    // Row 3 is the last of the 4 rows. Pixel (3, 3) is therefore painted, and (4, 3) stays
    // transparent because the end column is exclusive.
    surface.HorizontalLine(1, 4, 3, 255);  // columns 1 to 3, not 4

    const QImage& image = grid.Box(2).KeptImage();
    QCOMPARE(image.pixel(0, 0), qRgb(0xF0, 0xF0, 0xF0));
    QCOMPARE(image.pixel(3, 3), qRgb(0xFC, 0x7C, 0x7C));
    QCOMPARE(qAlpha(image.pixel(4, 3)), 0);

    // On screen: the border, then the picture; unpainted pixels show the background.
    grid.SetBoxBackground(2, MakeColour(1, 2, 3));
    // The grab includes the border, so image pixel (0, 0) appears at (1, 1) and (3, 3) at (4, 4).
    // Point (2, 1) is image pixel (1, 0), which was not painted.
    const QImage shown = grid.Box(2).grab().toImage();
    QCOMPARE(shown.pixel(1, 1), qRgb(0xF0, 0xF0, 0xF0));
    QCOMPARE(shown.pixel(2, 1), qRgb(1, 2, 3));
    QCOMPARE(shown.pixel(4, 4), qRgb(0xFC, 0x7C, 0x7C));

    grid.ClearBox(2);
    QCOMPARE(qAlpha(grid.Box(2).KeptImage().pixel(0, 0)), 0);
    QCOMPARE(grid.Box(2).grab().toImage().pixel(1, 1), qRgb(1, 2, 3));
}

void SpriteGuiTest::keptImageSurvivesHidingAndMoving() {
    Shell shell;
    gui::QtPictureBoxGrid& grid = shell.Form->grid();
    const gui::ScreenUnits& u = shell.Form->units();
    grid.SetBoxSize(3, 10 * u.PerPixelX, 10 * u.PerPixelY);
    // A 10 x 10 box has an 8 x 8 image. Growing the box later must leave this pixel at (2, 2),
    // counted from the top left corner.
    grid.BoxSurface(3, shell.State.Archive.Palette).SetPixel(2, 2, 255);
    grid.SetBoxVisible(3, true);
    grid.SetBoxVisible(3, false);
    grid.MoveBox(3, 3000, 3000);
    grid.SetBoxSize(3, 20 * u.PerPixelX, 20 * u.PerPixelY);  // growing keeps what was painted
    grid.SetBoxVisible(3, true);
    QCOMPARE(grid.Box(3).KeptImage().pixel(2, 2), qRgb(0xFC, 0x7C, 0x7C));
    QCOMPARE(grid.Box(3).grab().toImage().pixel(3, 3), qRgb(0xFC, 0x7C, 0x7C));
}

void SpriteGuiTest::repaintTouchesOnlyWhatChanged() {
    Shell shell;
    gui::Form1& form = *shell.Form;
    gui::QtPictureBoxGrid& grid = form.grid();
    const gui::ScreenUnits& u = form.units();
    for (int box : {1, 2}) {
        grid.SetBoxSize(box, 20 * u.PerPixelX, 20 * u.PerPixelY);
        grid.MoveBox(box, 200 + 3000 * (box - 1), 800);
        grid.SetBoxVisible(box, true);
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    grid.RepaintFrame();
    // Paints still due from showing the window are worked off before the counters exist; otherwise
    // they could be counted as part of the repaint below.
    QTest::qWait(50);
    PaintCounter first(grid.Box(1)), second(grid.Box(2)), outside(*form.controls().Text1);

    grid.BoxSurface(1, shell.State.Archive.Palette).SetPixel(0, 0, 1);
    grid.RepaintFrame();  // at once, without returning to the event loop
    QVERIFY(first.Count >= 1);
    QCOMPARE(second.Count, 0);
    QCOMPARE(outside.Count, 0);
}

void SpriteGuiTest::doubleClickNamesTheBox() {
    Shell shell;
    gui::QtPictureBoxGrid& grid = shell.Form->grid();
    QSignalSpy doubleClicked(&grid, &gui::QtPictureBoxGrid::boxDoubleClicked);
    grid.SetBoxVisible(5, true);
    shell.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.Form.get()));
    QTest::mouseDClick(&grid.Box(5), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.first().first().toInt(), 5);
}

}  // namespace quilmark::testing

QTEST_MAIN(quilmark::testing::SpriteGuiTest)
#include "sprite_test.moc"
