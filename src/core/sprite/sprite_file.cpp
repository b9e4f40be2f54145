/*
 * Stops the animation and clears the grid before resetting the series state, so that
 * ShowPictureSeries begins at picture 1 with the table marked unread; the progress window is shown
 * around that call.
 */
#include "sprite/sprite_file.h"

#include "sprite/icon_grid.h"
#include "sprite/picture_navigation.h"
#include "sprite/picture_series.h"

namespace quilmark {

void ShowSpriteFile(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    StopAnimation(view);
    ClearIconGrid(state, view.Grid, view.Controls);
    state.SeriesDone = false;
    state.NextPicture = 1;
    state.BoxIndex = 0;
    state.PictureTableRead = false;

    view.Progress.Show();
    view.Progress.SetBarsVisible(false);
    ShowWorkingMessage(view.Progress);
    ShowPictureSeries(view);
    view.Progress.Hide();
}

}  // namespace quilmark
