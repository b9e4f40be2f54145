/*
 * Drives the main window with simulated mouse, key and focus events and checks what its picture
 * grid, text fields and recorded messages show. Each test builds its own Viewer, which writes a
 * small archive into a scratch folder, opens it and waits until the window is exposed. A click on
 * a list line then fills the grid, and the test reads the boxes, fields and messages back. Tests
 * address archive entries by list line, counted from 0 in the order Viewer lists them, while the
 * grid's boxes count from 1.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "archive/form2.h"
#include "archive/palette.h"
#include "shared/progress_window.h"
#include "shell/form3.h"
#include "shell/system_look.h"
#include "shell_fixture.h"
#include "sprite/picture_box.h"
#include "sprite/qt_picture_box_grid.h"
#include "sprite_fixtures.h"

namespace quilmark::testing {

namespace {

// A picture of width x height pixels whose left column is index left and the rest index rest.
EncodedPicture TwoColours(int width, int height, std::uint8_t left, std::uint8_t rest) {
    IndexedSurface surface(width, height);
    for (int row = 0; row < height; ++row) {
        // Column 0 carries the index that tells the pictures of an entry apart (1, 2 and 3 in
        // TANK.SHP); the tests that look at a box's first picture pixel rely on it.
        surface.SetPixel(0, row, left);
        surface.HorizontalLine(1, width, row, rest);
    }
    return EncodePicture(surface);
}

EncodedPicture WithFormatErrors() {
    EncodedPicture picture{{}, {0, 0}};
    picture.Header.Rows = 1;
    picture.Header.Cols = 1;
    // The last column, 7, lies beyond Cols, which is 1, while RowEnd stays within Rows. The
    // message expected in faultyPicturesAreReportedAndSkipped quotes these very numbers, so both
    // have to change together.
    picture.Header.ColEnd = 7;
    picture.Header.RowEnd = 1;
    return picture;
}

// A started and shown main window with the test archive open.
struct Viewer {
    // TANK.SHP gets its description from this list; BROKEN.SHP has no line in it, so its title is
    // the bare entry name.
    Shell Window{[](const ScratchFolder& folder) { folder.Write("iconlist.csv", "tank ; Heavy tank\r\n"); }};
    // The references below are initialised in the order of their declaration, each from a member
    // above it, so Window has to stay first and Form before C and Grid.
    gui::Form1& Form = *Window.Form;
    const gui::Form1Controls& C = Form.controls();
    gui::QtPictureBoxGrid& Grid = Form.grid();
    std::vector<std::string>& Messages = Window.Messages.Messages;

    Viewer() {
        // The order fixes the list lines the tests click: 0 and 1 are sprites, 2 the palette, 3
        // the text, 4 an entry that cannot be displayed. The length 23 is given for NOTES.TXT
        // because the text contains a zero byte, at which a plain C string would end: 12 bytes up
        // to the line break, 6 for "second", the zero, 4 for "line". The palette has four bytes
        // for each of 256 colours.
        const std::vector<ArchiveMember> members = {
            {"TANK.SHP", BuildShpEntry({TwoColours(6, 4, 1, 9), TwoColours(5, 5, 2, 9), TwoColours(4, 6, 3, 9)})},
            {"BROKEN.SHP", BuildShpEntry({TwoColours(3, 3, 1, 1), WithFormatErrors(), TwoColours(3, 3, 3, 3)})},
            {"GAME.PAL", std::vector<std::uint8_t>(1024, 0x40)},
            {"NOTES.TXT", Bytes(std::string_view("first line\r\nsecond\0line", 23))},
            {"ENGINE.WAV", Bytes("RIFF")},
        };
        Form.form2().OpenFromCommandLine(Window.Folder.Write("PANZER2.DAT", BuildArchiveBytes(members)));
        Form.show();
        // Clicks and isVisible() need a window that is really on screen. On failure QVERIFY
        // returns from the constructor, not from the test that builds the Viewer.
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
    }

    // visualItemRect() is in viewport coordinates, which is why the clicks below go to the
    // viewport and not to the list itself.
    QPoint LineCentre(int line) const { return C.List1->visualItemRect(C.List1->item(line)).center(); }
    void Click(int line) { QTest::mouseClick(C.List1->viewport(), Qt::LeftButton, {}, LineCentre(line)); }
    void DoubleClick(int line) {
        Click(line);
        QTest::mouseDClick(C.List1->viewport(), Qt::LeftButton, {}, LineCentre(line));
    }
    QString Text(const QLineEdit* field) const { return field->text(); }
    // isVisible() also asks the box's ancestors, so this gives an empty list for as long as the
    // form is not shown.
    std::vector<int> VisibleBoxes() const {
        std::vector<int> visible;
        for (int box = 1; box <= Grid.BoxCount(); ++box) {
            if (Grid.Box(box).isVisible()) visible.push_back(box);
        }
        return visible;
    }
    // Box positions are expected in the form's own units; converting them here with the form's
    // scale keeps the expectations independent of the screen's resolution.
    QPoint PixelsOf(int leftUnits, int topUnits) const {
        return {Form.units().ToPixelsX(leftUnits), Form.units().ToPixelsY(topUnits)};
    }
};

}  // namespace

class PictureViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. No slot depends on another, since every one starts
    // from a fresh Viewer.
    void clickOnASpriteLineShowsItsPictures();
    void faultyPicturesAreReportedAndSkipped();
    void otherAndTextLines();
    void paletteChart();
    void iconDataOfADoubleClickedBox();
    void animationRunsOnTheTimerAndThenSteps();
    void animationStopsOnEscSecondClickAndAnythingThatFillsTheGrid();
    void fieldsAreJudgedWhenTheyLoseTheFocus();
    void nextSeriesDoesNothingOnceAnotherArchiveIsOpen();
};

void PictureViewTest::clickOnASpriteLineShowsItsPictures() {
    Viewer v;
    v.Click(0);
    QCOMPARE(v.C.Frame1->title(), QString("TANK.SHP - Heavy tank"));
    QCOMPARE(v.Text(v.C.Text2), QString("3"));
    // The animation and the series pad picture numbers to two places; stepping, tested further
    // down, does not.
    QCOMPARE(v.Text(v.C.Text3), QString(" 1 -  3"));
    QVERIFY(v.C.Command5->isEnabled());
    QVERIFY(!v.C.Command3->isEnabled());
    QVERIFY(!v.C.Command4->isEnabled());
    QVERIFY(!v.Form.form3().isVisible());
    QVERIFY(v.Messages.empty());
    // The outer parentheses are needed: the commas inside the braces would otherwise split the
    // macro's arguments.
    QCOMPARE(v.VisibleBoxes(), (std::vector<int>{1, 2, 3}));

    // Box 1: 6 x 4 pixels in a box of (Cols + 3) x (Rows + 3) pixels at (200, 800).
    gui::PictureBox& first = v.Grid.Box(1);
    QCOMPARE(first.pos(), v.PixelsOf(200, 800));
    // Cols is the last column's index, 5 here, and Rows is 3, hence 8 x 6: the picture and a
    // border of one pixel on each side.
    QCOMPARE(first.size(), QSize(8, 6));
    // The next box starts where box 1 ends, 8 pixels on, plus a gap of 15 units.
    QCOMPARE(v.Grid.Box(2).pos(), v.PixelsOf(200 + 8 * v.Form.units().PerPixelX + 15, 800));
    QCOMPARE(first.toolTip(), QString("Doubleclick to display data for this icon."));
    const Palette& palette = v.Window.State.Archive.Palette;
    const QImage shown = first.grab().toImage();
    const int border = gui::PictureBox::kBorder;
    QCOMPARE(shown.pixelColor(border, border), gui::ToQColor(palette[1]));
    // Picture pixel (5, 3), the last of the 6 x 4: together with (0, 0) above it pins down both
    // ends of the picture inside the border.
    QCOMPARE(shown.pixelColor(border + 5, border + 3), gui::ToQColor(palette[9]));
}

void PictureViewTest::faultyPicturesAreReportedAndSkipped() {
    Viewer v;
    v.Click(1);
    QCOMPARE(v.Messages, std::vector<std::string>{
                             "Something is rotten in the state of Denmark - fileformat has errors, icon is not displayed. \n"
                             "No-of-rows =  1\nRow-start =  0\nRow-end =  1\nNo-of-cols =  1\nCol-start =  0\nCol-end =  7"});
    // Box 2 stays hidden and picture 3 keeps box 3, so a box number is still the picture's number
    // in the series. The range also counts the skipped picture.
    QCOMPARE(v.VisibleBoxes(), (std::vector<int>{1, 3}));
    QCOMPARE(v.Text(v.C.Text3), QString(" 1 -  3"));
    QCOMPARE(v.C.Frame1->title(), QString("BROKEN.SHP"));
}

void PictureViewTest::otherAndTextLines() {
    Viewer v;
    v.Click(0);
    v.Click(4);
    QCOMPARE(v.Messages,
             std::vector<std::string>{"This is not a shp image, I haven't got to display this yet... ENGINE.WAV"});
    QCOMPARE(v.C.Frame1->title(), QString("ENGINE.WAV"));

    v.Messages.clear();
    v.Click(3);
    QVERIFY(v.C.Text6->isVisible());
    // The line break arrives as one newline, and the zero byte shows as a space.
    QCOMPARE(v.C.Text6->toPlainText(), QString("first line\nsecond line"));
    // The text stands above the pictures still in the grid: a point inside both box 1 and the text.
    const QPoint insideBoth = v.Grid.Box(1).geometry().bottomLeft() + QPoint(3, -1);
    QVERIFY(v.C.Text6->geometry().contains(insideBoth));
    // childAt() returns the innermost widget, which for a text edit is its viewport.
    QCOMPARE(v.C.Frame1->childAt(insideBoth), v.C.Text6->viewport());
    QVERIFY(v.Messages.empty());

    // The single click has just been shown to leave no message, so the one expected here comes
    // from the double click.
    v.DoubleClick(3);
    QCOMPARE(v.Messages,
             std::vector<std::string>{"This is not a shp image, I haven't got to display this yet... NOTES.TXT"});
    v.Click(0);
    QVERIFY(!v.C.Text6->isVisible());
}

void PictureViewTest::paletteChart() {
    Viewer v;
    v.Click(2);
    QCOMPARE(v.Grid.BoxCount(), 256);
    QCOMPARE(v.Text(v.C.Text2), QString("256"));
    QCOMPARE(v.Text(v.C.Text3), QString("palette 0 - 255"));
    // QCOMPARE wants the same type on both sides, hence the explicit std::size_t.
    QCOMPARE(v.VisibleBoxes().size(), std::size_t{256});
    // Sixteen colours to a row, 440 units apart across and 300 down, starting at (440, 800).
    // Colour 255 is column 15 of row 15: 440 + 15 * 440 = 7040 and 800 + 15 * 300 = 5300. Boxes of
    // 400 x 260 leave gaps of 40 units.
    const std::tuple<int, int, int> cells[] = {{0, 440, 800}, {15, 7040, 800}, {16, 440, 1100}, {255, 7040, 5300}};
    for (const auto& [colour, left, top] : cells) {
        QCOMPARE(v.Grid.Box(colour + 1).pos(), v.PixelsOf(left, top));
        QCOMPARE(v.Grid.Box(colour + 1).size(), QSize(v.Form.units().ToPixelsX(400), v.Form.units().ToPixelsY(260)));
    }
    // Every byte of this palette entry is 0x40: each part of every colour is 64.
    QCOMPARE(v.Window.State.Archive.Palette[17], MakeColour(64, 64, 64));
    // Boxes count from 1 and colours from 0, so colour 17 is in box 18.
    QCOMPARE(v.Grid.Box(18).toolTip(), QString("Palette #  17 : (red= 64, green= 64, blue= 64)"));
    QCOMPARE(v.Grid.Box(18).Background(), gui::ToQColor(v.Window.State.Archive.Palette[17]));

    // The pictures' double-click does nothing on a chart.
    QTest::mouseDClick(&v.Grid.Box(5), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!v.Form.form3().isVisible());
}

void PictureViewTest::iconDataOfADoubleClickedBox() {
    Viewer v;
    v.Click(0);
    QTest::mouseDClick(&v.Grid.Box(2), Qt::LeftButton, {}, QPoint(2, 2));
    gui::Form3& form3 = v.Form.form3();
    QVERIFY(form3.isVisible());
    QCOMPARE(form3.Caption(), std::string("Icon-data for picture number:  2, on this screen."));
    const std::string start = std::to_string(v.Window.State.Archive.DatDirectory.Entries[0].Offset);
    // Box 2 holds the 5 x 5 picture; the counts are last indices, so they read 4. The lines are
    // separated by a bare carriage return.
    QCOMPARE(form3.MessageText(), "Number of cols(0-#)         :  4\r"
                                  "Number of rows(0-#)         :  4\r"
                                  "First column with data      :  0\r"
                                  "Last column with data       :  4\r"
                                  "First row with data         :  0\r"
                                  "Last row with data          :  4\r"
                                  "\r"
                                  "Icon-number in shp-file     :  2\r"
                                  "SHP-Startpos in Panzer2.dat :  " + start + "\r"
                                  "\r"
                                  "Click >HERE< to make this message disappear...");
    QVERIFY(form3.controls().ProgressBar1->isHidden());  // as the series left them

    QTest::mouseClick(form3.controls().message, Qt::LeftButton);
    QVERIFY(!form3.isVisible());

    // Another archive read under the pictures: no line is selected, even once the list has the
    // keyboard focus and has made a line current.
    v.Form.menus().mnu_open->trigger();
    QTest::mouseClick(v.Form.form2().controls().Command1, Qt::LeftButton);
    v.Form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&v.Form));
    v.C.Command5->setFocus(Qt::TabFocusReason);
    v.C.List1->setFocus(Qt::TabFocusReason);
    QCOMPARE(v.C.List1->currentRow(), 0);
    QTest::mouseDClick(&v.Grid.Box(2), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!form3.isVisible());
}

void PictureViewTest::animationRunsOnTheTimerAndThenSteps() {
    Viewer v;
    v.Click(0);
    v.C.Text4->setText("1");
    QTest::mouseClick(v.C.Command5, Qt::LeftButton);
    QCOMPARE(v.C.Timer1->interval(), 10);
    QVERIFY(v.C.Timer1->isActive());
    QVERIFY(!v.C.Command3->isEnabled());
    // Runs the event loop until the timer has stopped by itself, after the last of the three
    // pictures.
    QTRY_VERIFY(!v.C.Timer1->isActive());
    QCOMPARE(v.Text(v.C.Text3), QString(" 3"));
    QCOMPARE(v.VisibleBoxes(), (std::vector<int>{3}));
    // The animation shows each picture where box 1 stood, not at the picture's own place in the
    // grid.
    QCOMPARE(v.Grid.Box(3).pos(), v.PixelsOf(200, 800));
    QVERIFY(v.C.Command3->isEnabled());

    QTest::mouseClick(v.C.Command3, Qt::LeftButton);
    QCOMPARE(v.Text(v.C.Text3), QString("2"));
    QCOMPARE(v.VisibleBoxes(), (std::vector<int>{2}));
    // What box 2 shows survived hiding and moving.
    QCOMPARE(v.Grid.Box(2).grab().toImage().pixelColor(1, 1), gui::ToQColor(v.Window.State.Archive.Palette[2]));
    QTest::mouseClick(v.C.Command4, Qt::LeftButton);
    // The first click goes from 2 to 3; the second has no further picture to go to and stays at 3.
    QTest::mouseClick(v.C.Command4, Qt::LeftButton);
    QCOMPARE(v.Text(v.C.Text3), QString("3"));
}

void PictureViewTest::animationStopsOnEscSecondClickAndAnythingThatFillsTheGrid() {
    Viewer v;
    // Calls the timer's handler directly, so the number of pictures shown does not depend on time.
    // The first tick after a start shows picture 1, the second picture 2.
    const auto tick = [&v](int times) {
        for (int i = 0; i < times; ++i) v.Form.Timer1_Timer();
    };
    // A stopped animation leaves the picture it had reached, alone, and switches the step buttons
    // on.
    const auto expectStoppedAt = [&v](int box, const QString& text3) {
        QVERIFY(!v.C.Timer1->isActive());
        QCOMPARE(v.VisibleBoxes(), std::vector<int>{box});
        QCOMPARE(v.Text(v.C.Text3), text3);
        QVERIFY(v.C.Command3->isEnabled());
        QVERIFY(v.C.Command4->isEnabled());
    };
    v.Click(0);
    v.C.Text4->setText("99");  // ticks far apart: the test drives them
    QApplication::setActiveWindow(&v.Form);

    QTest::mouseClick(v.C.Command5, Qt::LeftButton);
    tick(2);
    // The key goes to the list, not the form: Esc has to work wherever the focus is.
    QTest::keyClick(v.C.List1, Qt::Key_Escape);
    expectStoppedAt(2, " 2");

    QTest::mouseClick(v.C.Command5, Qt::LeftButton);
    tick(1);
    // The button that starts the animation also stops it. The run began at picture 1 again,
    // although the one before stopped at 2.
    QTest::mouseClick(v.C.Command5, Qt::LeftButton);
    expectStoppedAt(1, " 1");

    // Another entry: its grid whole, its own range, the step buttons off.
    QTest::mouseClick(v.C.Command5, Qt::LeftButton);
    tick(1);
    v.Click(1);
    QVERIFY(!v.C.Timer1->isActive());
    QCOMPARE(v.VisibleBoxes(), (std::vector<int>{1, 3}));
    QCOMPARE(v.Text(v.C.Text3), QString(" 1 -  3"));
    QVERIFY(!v.C.Command3->isEnabled());

    // Another archive read.
    v.Click(0);
    QTest::mouseClick(v.C.Command5, Qt::LeftButton);
    tick(1);
    // Reading an archive stops the animation but does not refill the grid, so picture 1 stays and
    // can be stepped from.
    v.Form.menus().mnu_open->trigger();
    QTest::mouseClick(v.Form.form2().controls().Command1, Qt::LeftButton);
    expectStoppedAt(1, " 1");
}

void PictureViewTest::fieldsAreJudgedWhenTheyLoseTheFocus() {
    Viewer v;
    QApplication::setActiveWindow(&v.Form);
    v.C.Text5->setFocus();
    // Setting the text alone has no effect on MaxIcons; the value is taken over when the focus
    // moves on, which is why the window was made active first.
    v.C.Text5->setText("1");
    v.C.List1->setFocus(Qt::TabFocusReason);
    QCOMPARE(v.Window.State.Sprite.MaxIcons, 1);
    v.Click(0);
    QCOMPARE(v.Text(v.C.Text3), QString(" 1 -  1"));

    v.C.Text5->setFocus();
    v.C.Text5->setText("ab");
    v.C.Text4->setFocus(Qt::TabFocusReason);
    // Input that is not a number is replaced by the last accepted value, the 1 from above.
    QCOMPARE(v.Text(v.C.Text5), QString("1"));
    v.C.Text4->setText("x");
    v.C.Text5->setFocus(Qt::TabFocusReason);
    QCOMPARE(v.Text(v.C.Text4), QString("10"));
}

void PictureViewTest::nextSeriesDoesNothingOnceAnotherArchiveIsOpen() {
    Viewer v;
    // A series of one picture leaves two of TANK.SHP to come, so the button for the next series
    // would have something to show if the archive were still the same.
    v.Window.State.Sprite.MaxIcons = 1;
    v.Click(0);
    QCOMPARE(v.Text(v.C.Text3), QString(" 1 -  1"));

    // Where TANK.SHP was, the other archive holds a text of run codes.
    ScratchFolder other;
    v.Form.form2().OpenFromCommandLine(
        other.Write("PANZER2.DAT", BuildArchiveBytes({{"README.TXT", std::vector<std::uint8_t>(4000, 4)}})));
    QCOMPARE(v.C.List1->count(), 2);
    QTest::mouseClick(v.C.Command6, Qt::LeftButton);
    // No message, the same range and the same box: the bytes of the new archive were not read as
    // pictures.
    QVERIFY(v.Messages.empty());
    QCOMPARE(v.Text(v.C.Text3), QString(" 1 -  1"));
    QCOMPARE(v.VisibleBoxes(), (std::vector<int>{1}));
    QCOMPARE(v.Grid.Box(1).grab().toImage().pixelColor(1, 1), gui::ToQColor(v.Window.State.Archive.Palette[1]));
}

}  // namespace quilmark::testing

// Supplies main(), so this file builds as a test program of its own. The moc file is included
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(quilmark::testing::PictureViewTest)
#include "picture_view_test.moc"
