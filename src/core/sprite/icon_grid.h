#pragma once

#include "sprite/main_window_controls.h"
#include "sprite/picture_box_grid.h"
#include "sprite/shp_format.h"
#include "sprite/sprite_view_state.h"

namespace quilmark {

// The size, in screen units each way, a box gets back when an entry is shown afresh.
inline constexpr int kDefaultBoxUnits = 100;

// Hides and erases boxes 1 to BoxesLoaded, empties Text3, leaves single view, repaints, and puts
// the next box back at the first grid place.
void ClearIconGrid(SpriteViewState& state, PictureBoxGrid& grid, MainWindowControls& controls);

// Puts box BoxIndex, already sized width x height screen units, into the next free place of the
// grid and shows it, or ends the series when there is none. Keeps the header's values in
// IconData slot BoxIndex in either case, and advances NextPicture and LastPictureShown.
void PlaceBox(SpriteViewState& state, PictureBoxGrid& grid, int width, int height, const PictureHeader& header);

// Boxes 1 to this exist and belong to the view.
int LoadedBoxes(const SpriteViewState& state, const PictureBoxGrid& grid);

// Creates boxes up to box and counts them in BoxesLoaded.
void LoadBox(SpriteViewState& state, PictureBoxGrid& grid, int box);

// Shows or hides box 0 to BoxCount(); other numbers are ignored.
void SetBoxShown(PictureBoxGrid& grid, int box, bool visible);

}  // namespace quilmark
