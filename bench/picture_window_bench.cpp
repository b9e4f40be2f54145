// The picture window on the offscreen platform with BIGMAP, a map of 620 x 480 pixels: opening it
// from the grid's picture menu, and each repaint at 16 x, standing still and while scrolling. A
// repaint is to stay under one display frame (16.7 ms at 60 Hz). And the export of a sprite entry
// from the picture menu, with the progress window, beside the export verb's core call alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QScrollBar>

#include "convert/sprite_export.h"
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
        windows.Open();  // reads and decodes the map, at the zoom that fits
        windows.ZoomTo16();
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

constexpr int kUnitPictures = 200;

// Units of 64 x 48 pixels, as a sprite of many frames has them.
std::vector<std::uint8_t> UnitEntry() {
    std::vector<EncodedPicture> pictures;
    for (int number = 0; number < kUnitPictures; ++number) {
        IndexedSurface unit(64, 48);
        for (int row = 4; row < 44; ++row) {
            for (int col = 8 + row % 5; col < 56; ++col) {
                unit.SetPixel(col, row, static_cast<std::uint8_t>(32 + (col / 4 + row / 6 + number) % 24));
            }
        }
        pictures.push_back(EncodePicture(unit));
    }
    return BuildShpEntry(pictures);
}

struct UnitWindow : MainWindowFixture {
    std::string Out = (Folder / "out").string();

    UnitWindow()
        : MainWindowFixture("quilmark-bench-picture-export", {{"UNITS.SHP", UnitEntry()}, {"END.TXT", {}}},
                            QSize(622, 463)) {
        std::filesystem::create_directories(Out);
        Form.List1_Click();
        Settle();
    }
};

// From the menu item to the report: the folder chooser answered at once, the progress window shown,
// repainted at its pace and hidden.
void BM_ExportEntryFromPictureMenu(benchmark::State& state) {
    UnitWindow window;
    window.Choices.Folder = window.Out;
    window.Messages.Expected = true;
    for (auto _ : state) {
        window.Form.shp_image_ContextMenu(1, QPoint());
        window.Form.pictureMenu().mnu_picture->hide();
        window.Form.mnu_export_pictures_Click();
    }
    if (window.Messages.Last.find("200 pictures exported") == std::string::npos) state.SkipWithError(window.Messages.Last.c_str());
    state.counters["pictures"] = kUnitPictures;
}

// What the export verb runs for the same entry, without a window.
void BM_ExportEntryAsTheVerbDoes(benchmark::State& state) {
    UnitWindow window;
    const ArchiveState& archive = window.State.Archive;
    const SpriteExportJob job = ExportJobOf(archive, 0, window.Out);
    for (auto _ : state) {
        const InputFile file(archive.DatPath);
        ExportSpriteEntry(file, PaletteOf(archive), job, [](int, int) {});
    }
    state.counters["pictures"] = kUnitPictures;
}

}  // namespace
}  // namespace quilmark

BENCHMARK(quilmark::BM_ExportEntryFromPictureMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(quilmark::BM_ExportEntryAsTheVerbDoes)->Unit(benchmark::kMillisecond);
BENCHMARK(quilmark::BM_OpenBigmapInPictureWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(quilmark::BM_RepaintBigmapAt16x)->Unit(benchmark::kMillisecond);
BENCHMARK(quilmark::BM_ScrollBigmapAt16x)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return quilmark::RunWindowBenchmarks(argc, argv); }
