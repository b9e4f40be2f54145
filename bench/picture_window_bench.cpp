// The picture window on the offscreen platform with BIGMAP, a map of 620 x 480 pixels: opening it
// from the grid's picture menu, and each repaint at 16 x, standing still and while scrolling. A
// repaint is to stay under one display frame (16.7 ms at 60 Hz).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QScrollBar>

#include "main_window_fixture.h"
#include "picture/magnified_view.h"
#include "picture/picture_window.h"
#include "sprite/shp_encoder.h"

namespace quilmark {
namespace {

constexpr int kMapWidth = 620;
constexpr int kMapHeight = 480;

// Terrain as a map shows it: bands of colour that change every few pixels, speckled, with a
// border left unpainted, so that the codes are mostly literal groups and short runs.
IndexedSurface MapPicture() {
    IndexedSurface map(kMapWidth, kMapHeight);
    for (int row = 2; row < kMapHeight - 2; ++row) {
        for (int col = 2; col < kMapWidth - 2; ++col) {
            int index = 48 + ((col / 5) * 3 + (row / 7) * 5) % 32;
            if ((col * 13 + row * 7) % 9 == 0) index = 96 + (col ^ row) % 16;
            map.SetPixel(col, row, static_cast<std::uint8_t>(index));
        }
    }
    return map;
}

// The main window with BIGMAP.SHP shown, and the picture window sized as a maximised window on a
// 1920 x 1200 screen.
struct MapWindows : MainWindowFixture {
    gui::PictureWindow& Picture;

    MapWindows()
        : MainWindowFixture("quilmark-bench-picture-window",
                            {{"BIGMAP.SHP", BuildShpEntry({EncodePicture(MapPicture())})}, {"END.TXT", {}}},
                            QSize(1920, 1200)),
          Picture(Form.pictureWindow()) {
        Form.List1_Click();
        Picture.resize(1920, 1150);
        Open();
        Settle();
    }
    void Open() {
        Form.shp_image_ContextMenu(1, QPoint());
        Form.pictureMenu().mnu_picture->hide();
        Form.mnu_picture_window_Click();
    }
    gui::MagnifiedView& View() { return *Picture.controls().View; }
    void ZoomTo16() { View().ZoomBy(16 - Picture.State().View().Zoom()); }
};

void BM_OpenBigmapInPictureWindow(benchmark::State& state) {
    MapWindows windows;
    for (auto _ : state) {
        windows.Open();  // reads and decodes the map
        windows.View().viewport()->repaint();
    }
    if (windows.Picture.State().Pixels() == nullptr) state.SkipWithError("the map was not read");
}

void BM_RepaintBigmapAt16x(benchmark::State& state) {
    MapWindows windows;
    windows.ZoomTo16();
    windows.View().horizontalScrollBar()->setValue(4000);
    windows.View().verticalScrollBar()->setValue(3000);
    MapWindows::Settle();
    for (auto _ : state) windows.View().viewport()->repaint();
    state.counters["device_pixels"] = windows.View().DeviceSize().width() * windows.View().DeviceSize().height();
}

// One step of the scroll bars (as the wheel scrolls), then the repaint it asks for, across the map.
void BM_ScrollBigmapAt16x(benchmark::State& state) {
    MapWindows windows;
    windows.ZoomTo16();
    MapWindows::Settle();
    QScrollBar& across = *windows.View().horizontalScrollBar();
    QScrollBar& down = *windows.View().verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        ++step;
        across.setValue((step * 72) % (across.maximum() + 1));
        down.setValue((step * 48) % (down.maximum() + 1));
        windows.View().viewport()->repaint();
    }
}

}  // namespace
}  // namespace quilmark

BENCHMARK(quilmark::BM_OpenBigmapInPictureWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(quilmark::BM_RepaintBigmapAt16x)->Unit(benchmark::kMillisecond);
BENCHMARK(quilmark::BM_ScrollBigmapAt16x)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return quilmark::RunWindowBenchmarks(argc, argv); }
