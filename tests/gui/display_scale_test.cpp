// The picture view on the screen's real pixels. CTest runs this program once per display scale
// (QT_SCALE_FACTOR 1, 1.5 and 2); every check holds at each of them.

#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <cmath>
#include <optional>

#include "archive/form2.h"
#include "archive/palette.h"
#include "picture/magnified_view.h"
#include "picture/picture_window.h"
#include "shell/screen_units.h"
#include "shell/system_look.h"
#include "shell_fixture.h"
#include "sprite/picture_box.h"
#include "sprite/qt_picture_box_grid.h"
#include "sprite_fixtures.h"

namespace quilmark::testing {

namespace {

// Neighbouring pixels differ, so that a pixel drawn twice or left out shows.
std::uint8_t PatternIndex(int column, int row) { return static_cast<std::uint8_t>(1 + (column * 7 + row * 13) % 250); }

EncodedPicture Pattern(int width, int height) {
    IndexedSurface surface(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) surface.SetPixel(column, row, PatternIndex(column, row));
    }
    return EncodePicture(surface);
}

double ScaleOfThisRun() {
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return scale.isEmpty() ? 1.0 : scale.toDouble();
}

// Where, near `expected`, the picture of width x height pattern pixels stands in image with each
// picture pixel a square of zoom x zoom image pixels; a place whose corner falls between toolkit
// pixels may round either way.
std::optional<QPoint> FindPattern(const QImage& image, QPoint expected, int width, int height, const Palette& palette,
                                  int zoom = 1) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint corner = expected + QPoint(dx, dy);
            bool all = true;
            for (int y = 0; all && y < height * zoom; ++y) {
                for (int x = 0; all && x < width * zoom; ++x) {
                    const QPoint at = corner + QPoint(x, y);
                    all = image.rect().contains(at) &&
                          image.pixelColor(at) == gui::ToQColor(palette[PatternIndex(x / zoom, y / zoom)]);
                }
            }
            if (all) return corner;
        }
    }
    return std::nullopt;
}

// A shown main window with an archive of two pattern pictures (64 x 64 and 5 x 4) and a palette.
struct ScaledViewer {
    Shell Window;
    gui::Form1& Form = *Window.Form;
    gui::QtPictureBoxGrid& Grid = Form.grid();

    ScaledViewer() {
        Form.form2().OpenFromCommandLine(Window.Folder.Write(
            "PANZER2.DAT", BuildArchiveBytes({{"TANK.SHP", BuildShpEntry({Pattern(64, 64), Pattern(5, 4)})},
                                             {"GAME.PAL", DistinctPaletteEntry()}})));
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
    }
    void Click(int line) {
        QListWidget& list = *Form.controls().List1;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(line)).center());
    }
    // The box's device rectangle within the whole window's device pixels.
    QPoint DeviceCornerInWindow(const gui::PictureBox& box) const {
        const QPoint frame = box.parentWidget()->mapTo(&Form, QPoint(0, 0));
        const double ratio = Grid.Pixels().Ratio;
        return QPoint(static_cast<int>(std::lround(frame.x() * ratio)), static_cast<int>(std::lround(frame.y() * ratio))) +
               box.DeviceRect().topLeft();
    }
};

}  // namespace

class DisplayScaleTest : public QObject {
    Q_OBJECT

private slots:
    void unitsPerDevicePixel_data();
    void unitsPerDevicePixel();
    void windowsGetTheScaleOfTheRun();
    void picturesKeepTheirTruePixels();
    void paletteChartStandsOnDevicePixels();
    void pictureWindowMagnifiesDevicePixels();
};

void DisplayScaleTest::unitsPerDevicePixel_data() {
    QTest::addColumn<double>("dotsPerInch");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("units");
    QTest::newRow("96 dpi") << 96.0 << 1.0 << 15;
    QTest::newRow("scale 1.25") << 96.0 << 1.25 << 12;
    QTest::newRow("scale 1.5") << 96.0 << 1.5 << 10;
    QTest::newRow("scale 1.75, 8.57 rounded up") << 96.0 << 1.75 << 9;
    QTest::newRow("scale 2, 7.5 rounded up") << 96.0 << 2.0 << 8;
    QTest::newRow("144 dpi unscaled") << 144.0 << 1.0 << 10;
    QTest::newRow("scale 3") << 96.0 << 3.0 << 5;
}

void DisplayScaleTest::unitsPerDevicePixel() {
    QFETCH(double, dotsPerInch);
    QFETCH(double, ratio);
    QFETCH(int, units);
    const gui::DevicePixels pixels = gui::DevicePixels::For(dotsPerInch, dotsPerInch, ratio);
    QCOMPARE(pixels.UnitsPerPixelX, units);
    QCOMPARE(pixels.UnitsPerPixelY, units);
    QCOMPARE(pixels.Ratio, ratio);
}

void DisplayScaleTest::windowsGetTheScaleOfTheRun() {
    ScaledViewer v;
    const double scale = ScaleOfThisRun();
    QCOMPARE(v.Form.devicePixelRatioF(), scale);
    QCOMPARE(v.Grid.Pixels().Ratio, scale);
    const int expected = static_cast<int>(std::ceil(15 / scale - 1e-9));
    QCOMPARE(int{v.Window.State.Program.UnitsPerPixelX}, expected);
    QCOMPARE(int{v.Window.State.Program.UnitsPerPixelY}, expected);
    // The frame measured in the grid's units: its width in whole device pixels at the exact ratio.
    QCOMPARE(v.Grid.FrameWidthUnits(),
             static_cast<int>(std::lround(std::lround(v.Form.controls().Frame1->width() * scale) * 15 / scale)));
}

void DisplayScaleTest::picturesKeepTheirTruePixels() {
    ScaledViewer v;
    v.Click(0);
    const gui::DevicePixels& pixels = v.Grid.Pixels();
    const Palette& palette = v.Window.State.Archive.Palette;
    const QImage window = v.Form.grab().toImage();
    for (const auto& [box, width, height] : {std::tuple{1, 64, 64}, std::tuple{2, 5, 4}}) {
        gui::PictureBox& b = v.Grid.Box(box);
        QVERIFY(b.isVisible());
        // Cols 63 gives a box of 66 device pixels: Cols + 3, the border inside.
        QCOMPARE(b.DeviceRect().size(), QSize(width + 2, height + 2));
        QCOMPARE(b.KeptImage().size(), QSize(width, height));
        if (box == 1) QCOMPARE(b.DeviceRect().topLeft(), QPoint(pixels.PlaceX(200), pixels.PlaceY(800)));

        const QPoint inBox = b.DeviceRect().topLeft() - QPoint(static_cast<int>(std::lround(b.x() * pixels.Ratio)),
                                                             static_cast<int>(std::lround(b.y() * pixels.Ratio)));
        QVERIFY2(FindPattern(b.grab().toImage(), inBox + QPoint(1, 1), width, height, palette),
                 qPrintable(QString("box %1 alone").arg(box)));
        QVERIFY2(FindPattern(window, v.DeviceCornerInWindow(b) + QPoint(1, 1), width, height, palette),
                 qPrintable(QString("box %1 in the window").arg(box)));
    }
    // The second box follows the first by its width and the gap, in device pixels.
    QCOMPARE(v.Grid.Box(2).DeviceRect().x(), pixels.PlaceX(200 + 66 * pixels.UnitsPerPixelX + 15));
    QVERIFY(v.Grid.Box(2).DeviceRect().x() >= v.Grid.Box(1).DeviceRect().right() + 2);
}

void DisplayScaleTest::paletteChartStandsOnDevicePixels() {
    ScaledViewer v;
    v.Click(1);
    const gui::DevicePixels& pixels = v.Grid.Pixels();
    const QSize cell(pixels.SizeX(400), pixels.SizeY(260));
    for (int colour = 0; colour < 256; ++colour) {
        const QRect place = v.Grid.Box(colour + 1).DeviceRect();
        QCOMPARE(place.size(), cell);
        QCOMPARE(place.topLeft(),
                 QPoint(pixels.PlaceX((colour % 16 + 1) * 440), pixels.PlaceY(800 + colour / 16 * 300)));
    }
    // On screen each cell is its colour to its edge, and what lies between two cells is not.
    const QImage window = v.Form.grab().toImage();
    const Palette& palette = v.Window.State.Archive.Palette;
    for (int colour : {0, 17, 255}) {
        const gui::PictureBox& box = v.Grid.Box(colour + 1);
        const QPoint corner = v.DeviceCornerInWindow(box);
        const QColor shown = gui::ToQColor(palette[static_cast<std::size_t>(colour)]);
        // Inside the one-pixel border, allowing the corner to round by a pixel either way.
        QCOMPARE(window.pixelColor(corner + QPoint(2, 2)), shown);
        QCOMPARE(window.pixelColor(corner + QPoint(cell.width() - 3, cell.height() - 3)), shown);
        QVERIFY(window.pixelColor(corner + QPoint(cell.width() + 1, cell.height() / 2)) != shown);
    }
}

void DisplayScaleTest::pictureWindowMagnifiesDevicePixels() {
    ScaledViewer v;
    v.Click(0);
    v.Form.shp_image_ContextMenu(2, QPoint());
    v.Form.pictureMenu().mnu_picture->hide();
    v.Form.pictureMenu().mnu_picture_window->trigger();
    gui::PictureWindow& window = v.Form.pictureWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    gui::MagnifiedView& view = *window.controls().View;
    const Magnifier& magnifier = window.State().View();
    // At 1 x one picture pixel is one device pixel; at 3 x a square of 3 x 3 of them.
    for (int zoom : {1, 3}) {
        view.ZoomBy(zoom - magnifier.Zoom());
        QCOMPARE(magnifier.Zoom(), zoom);
        const QPoint origin(magnifier.OriginX(), magnifier.OriginY());
        const QImage viewport = view.viewport()->grab().toImage();
        QCOMPARE(viewport.size(), view.DeviceSize());
        QVERIFY2(FindPattern(viewport, origin, 5, 4, v.Window.State.Archive.Palette, zoom),
                 qPrintable(QString("the viewport at %1 x").arg(zoom)));
        const QPoint inWindow = view.viewport()->mapTo(&window, QPoint(0, 0));
        const double ratio = view.Ratio();
        const QPoint deviceInWindow(static_cast<int>(std::lround(inWindow.x() * ratio)),
                                    static_cast<int>(std::lround(inWindow.y() * ratio)));
        QVERIFY2(FindPattern(window.grab().toImage(), deviceInWindow + origin, 5, 4, v.Window.State.Archive.Palette, zoom),
                 qPrintable(QString("the window at %1 x").arg(zoom)));
    }
}

}  // namespace quilmark::testing

QTEST_MAIN(quilmark::testing::DisplayScaleTest)
#include "display_scale_test.moc"
