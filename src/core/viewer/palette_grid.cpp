/*
 * Uses the picture boxes as a colour chart and repaints whatever the grid holds when the colours
 * change. ShowPaletteGrid records in state.Shown that the chart is up, and RepaintInPaletteInUse
 * goes by that value to choose between drawing the chart and repainting the series.
 */
#include "viewer/palette_grid.h"

#include "shared/number_forms.h"
#include "sprite/icon_grid.h"
#include "sprite/picture_series.h"

namespace quilmark {

std::string PaletteToolTip(int colourNumber, ColourValue colour) {
    return "Palette # " + SignPadded(colourNumber) + " : (red=" + SignPadded(RedOf(colour)) +
           ", green=" + SignPadded(GreenOf(colour)) + ", blue=" + SignPadded(BlueOf(colour)) + ")";
}

void ShowPaletteGrid(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    PictureBoxGrid& grid = view.Grid;
    view.Controls.SetText2("256");
    view.Controls.SetText3("palette 0 - 255");
    const int loaded = LoadedBoxes(state, grid);
    // All loaded boxes are hidden first; those beyond the last colour would otherwise keep showing
    // earlier pictures.
    for (int box = 1; box <= loaded; ++box) {
        grid.ClearBox(box);
        grid.SetBoxSize(box, kDefaultBoxUnits, kDefaultBoxUnits);
        grid.SetBoxVisible(box, false);
    }

    state.Shown = GridContent::PaletteChart;
    const Palette& palette = view.Archive().Palette;
    int column = 0;
    int row = 0;
    for (int colour = 0; colour < static_cast<int>(palette.size()); ++colour) {
        const int box = colour + 1;
        LoadBox(state, grid, box);
        ++column;
        grid.SetBoxSize(box, kPaletteBoxWidth, kPaletteBoxHeight);
        grid.SetBoxBackground(box, palette[static_cast<std::size_t>(colour)]);
        // column has already been raised and runs from 1 to 16, while row starts at 0: colour 0
        // lies at 440, 800 and colour 17 at 880, 1100. The wrap below comes after the position is
        // taken, so it applies from the next box on.
        const int left = column * kPaletteColumnPitch;
        const int top = row * kPaletteRowPitch + kPaletteTop;
        if (column == kPaletteColumns) {
            column = 0;
            ++row;
        }
        grid.MoveBox(box, left, top);
        grid.SetBoxVisible(box, true);
        grid.SetBoxToolTip(box, PaletteToolTip(colour, palette[static_cast<std::size_t>(colour)]));
    }
}

void RepaintInPaletteInUse(PictureView& view) {
    switch (view.Sprite().Shown) {
        case GridContent::PaletteChart:
            ShowPaletteGrid(view);
            // ShowPaletteGrid leaves repainting the frame to its caller, as List1Click also does
            // after its switch.
            view.Grid.RepaintFrame();
            break;
        case GridContent::Series:
            RepaintSeries(view);
            break;
        case GridContent::Nothing:
            break;
    }
}

}  // namespace quilmark
