// The picture view in its real window on the offscreen platform: from a click on a sprite entry
// of 300 pictures of 80 x 60 pixels to the end of its series, and one picture decoded into its
// box and put on screen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "main_window_fixture.h"
#include "shell/screen_units.h"
#include "sprite/picture_box.h"
#include "sprite/qt_picture_box_grid.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_encoder.h"

namespace quilmark {
namespace {

constexpr int kPictures = 300;
constexpr int kWidth = 80;
constexpr int kHeight = 60;

// A vehicle-like picture: an elliptic body in shaded bands with speckles, transparent around it,
// so that the codes mix skips, runs and literal groups as real sprites do.
IndexedSurface VehiclePicture(int number) {
    IndexedSurface picture(kWidth, kHeight);
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < kWidth; ++col) {
            const double dx = (col - cx) / (cx - 2), dy = (row - cy) / (cy - 2);
            if (dx * dx + dy * dy > 1.0) continue;
            int index = 32 + (col / 6 + number) % 16;
            if ((col * 31 + row * 17 + number) % 11 == 0) index = 200 + (col + row) % 40;
            picture.SetPixel(col, row, static_cast<std::uint8_t>(index));
        }
    }
    return picture;
}

std::vector<std::uint8_t> SpriteEntry() {
    std::vector<EncodedPicture> pictures;
    for (int i = 0; i < kPictures; ++i) pictures.push_back(EncodePicture(VehiclePicture(i)));
    return BuildShpEntry(pictures);
}

// The main window over an archive with the sprite entry at line 0, shown and at rest.
struct Window : MainWindowFixture {
    explicit Window(QSize size)
        : MainWindowFixture("quilmark-bench-view", {{"VEHICLE.SHP", SpriteEntry()}, {"END.TXT", {}}}, size) {}
};

void ClickToEndOfSeries(benchmark::State& state, QSize windowSize) {
    Window window(windowSize);
    for (auto _ : state) {
        window.Form.List1_Click();  // what the list runs on a click of that line
        state.PauseTiming();
        Window::Settle();
        state.ResumeTiming();
    }
    const SpriteViewState& view = window.State.Sprite;
    if (view.PictureCount != kPictures || view.FirstPictureShown != 1) state.SkipWithError("the series did not run");
    state.counters["pictures"] = view.LastPictureShown;
}

// The designed window holds 30 of these pictures; a 1920 x 1200 window holds all 300.
void BM_ClickToEndOfSeries_DesignedWindow(benchmark::State& state) { ClickToEndOfSeries(state, QSize(622, 463)); }
void BM_ClickToEndOfSeries_AllPictures(benchmark::State& state) { ClickToEndOfSeries(state, QSize(1920, 1200)); }

// One picture: its codes decoded into a shown box's kept image, then the box repainted at once.
// (A series repaints at most once per display frame, so within a series most pictures cost less.)
void BM_DecodeAndPaintOnePicture(benchmark::State& state) {
    Window window(QSize(622, 463));
    gui::QtPictureBoxGrid& grid = window.Form.grid();
    const EncodedPicture picture = EncodePicture(VehiclePicture(7));
    const int unitsX = window.Form.units().PerPixelX, unitsY = window.Form.units().PerPixelY;
    grid.SetBoxSize(1, (picture.Header.Cols + 3) * unitsX, (picture.Header.Rows + 3) * unitsY);
    grid.MoveBox(1, 200, 800);
    grid.SetBoxVisible(1, true);
    grid.RepaintFrame();
    Window::Settle();
    for (auto _ : state) {
        grid.ClearBox(1);
        DecodePicture(picture.Header, picture.Codes, grid.BoxSurface(1, window.State.Archive.Palette));
        grid.Box(1).repaint();
    }
}

}  // namespace
}  // namespace quilmark

BENCHMARK(quilmark::BM_ClickToEndOfSeries_DesignedWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(quilmark::BM_ClickToEndOfSeries_AllPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(quilmark::BM_DecodeAndPaintOnePicture)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return quilmark::RunWindowBenchmarks(argc, argv); }
