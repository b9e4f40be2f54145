/*
 * Lays picture boxes out in rows within the frame and clears them again. PlaceBox works on the box
 * numbered BoxIndex and advances the shared GridLayout, which ClearIconGrid resets for the next
 * series. Boxes are created on demand by LoadBox and reused: clearing hides and erases them but
 * leaves BoxesLoaded as it is.
 */
#include "sprite/icon_grid.h"

#include <algorithm>

namespace quilmark {

void ClearIconGrid(SpriteViewState& state, PictureBoxGrid& grid, MainWindowControls& controls) {
    const int loaded = LoadedBoxes(state, grid);
    for (int box = 1; box <= loaded; ++box) {
        grid.SetBoxVisible(box, false);
        grid.ClearBox(box);
        grid.SetBoxBackgroundButtonFace(box);
    }
    controls.SetText3("");
    state.SingleView = false;
    grid.RepaintFrame();
    state.Layout = GridLayout{};
    state.Shown = GridContent::Nothing;
}

void PlaceBox(SpriteViewState& state, PictureBoxGrid& grid, int width, int height, const PictureHeader& header) {
    GridLayout& layout = state.Layout;
    const int box = state.BoxIndex;
    // 64-bit sums: a box size near the 16-bit limit must not wrap the comparison.
    const std::int64_t rightEdge = std::int64_t{layout.NextLeft} + width + layout.CellGap;
    const std::int64_t nextRowBottom = std::int64_t{layout.NextTop} + layout.RowHeight + layout.CellGap + height;

    // Box 1 is placed even when it is larger than the frame, so a series can always show
    // something. With NextLeft 100, gap 60 and a frame 1000 wide, a box of 500 reaches 660 and
    // fits; a second one would reach 1220 and has to try the next row.
    if (rightEdge < grid.FrameWidthUnits() || box == 1) {
        grid.MoveBox(box, layout.NextLeft, layout.NextTop);
        layout.NextLeft += width + layout.CellGap;
        grid.SetBoxVisible(box, true);
        // The tallest box so far sets how far down the next row starts.
        layout.RowHeight = std::max(layout.RowHeight, height);
        ++state.NextPicture;
    } else if (nextRowBottom < grid.FrameHeightUnits()) {
        layout.NextTop += layout.CellGap + layout.RowHeight;
        grid.MoveBox(box, kFirstBoxLeft, layout.NextTop);
        layout.NextLeft = kFirstBoxLeft + width + layout.CellGap;
        grid.SetBoxVisible(box, true);
        layout.RowHeight = height;
        ++state.NextPicture;
    } else {
        // NextPicture is not advanced here, so it still names the picture that found no place.
        state.SeriesDone = true;
        state.PictureFits = false;
    }

    if (state.CurrentPicture == state.PictureCount) state.SeriesDone = true;
    if (box >= 1 && box < static_cast<int>(state.IconData.size())) {
        state.IconData[static_cast<std::size_t>(box)] =
            IconDataRecord{header.Cols, header.Rows, header.ColStart, header.ColEnd, header.RowStart, header.RowEnd};
    }
    // A MaxIcons of zero or below therefore still lets box 1 through before the series ends.
    if (box >= state.MaxIcons) state.SeriesDone = true;
    state.LastPictureShown = state.NextPicture - 1;
}

// Takes the smaller count so that callers looping over the result never address a box the grid
// does not have.
int LoadedBoxes(const SpriteViewState& state, const PictureBoxGrid& grid) {
    return std::min(state.BoxesLoaded, grid.BoxCount());
}

void LoadBox(SpriteViewState& state, PictureBoxGrid& grid, int box) {
    while (grid.BoxCount() < box) grid.CreateBox();
    // Loading a lower box again must not shrink the count.
    state.BoxesLoaded = std::max(state.BoxesLoaded, box);
}

void SetBoxShown(PictureBoxGrid& grid, int box, bool visible) {
    if (box >= 0 && box <= grid.BoxCount()) grid.SetBoxVisible(box, visible);
}

}  // namespace quilmark
