/*
 * Handles moving through an entry's pictures: the next series, the animation, single steps, and
 * the two number fields that steer them. All of it works on the shared SpriteViewState.
 * StartMotion stacks the placed boxes and enables the timer, AnimationTick reveals one box per
 * tick, and EndAnimation leaves the view in single view, which the step functions require.
 */
#include "sprite/picture_navigation.h"

#include <algorithm>
#include <limits>

#include "shared/number_forms.h"
#include "shared/numeric_text.h"
#include "sprite/icon_grid.h"
#include "sprite/picture_series.h"

namespace quilmark {

namespace {

constexpr int kDefaultIntervalMs = 100;

void SetStepButtonsEnabled(MainWindowControls& controls, bool enabled) {
    controls.SetButtonEnabled(ViewButton::PrevIcon, enabled);
    controls.SetButtonEnabled(ViewButton::NextIcon, enabled);
}

// Hides the old box before VisibleBox changes, as that field is the only record of which one is
// showing.
void StepTo(PictureView& view, int box) {
    SpriteViewState& state = view.Sprite();
    SetBoxShown(view.Grid, state.VisibleBox, false);
    state.VisibleBox = box;
    SetBoxShown(view.Grid, state.VisibleBox, true);
    // Box 1 holds FirstPictureShown, so with 5 as the first picture, box 3 is picture 7.
    view.Controls.SetText3(PlainNumber(state.FirstPictureShown + state.VisibleBox - 1));
}

void ShowNextFrame(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    ++state.AnimationFrame;
    state.VisibleBox = state.AnimationFrame;
    // On the first frame this addresses box 0, the template, which SetBoxShown accepts.
    SetBoxShown(view.Grid, state.AnimationFrame - 1, false);
    SetBoxShown(view.Grid, state.AnimationFrame, true);
    view.Controls.SetText3(SignPadded(state.FirstPictureShown + state.AnimationFrame - 1));
}

// The last frame's box stays visible and VisibleBox still names it, so stepping continues from
// there.
void EndAnimation(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    view.Controls.SetTimerEnabled(false);
    state.AnimationRunning = false;
    SetStepButtonsEnabled(view.Controls, true);
    state.SingleView = true;
}

}  // namespace

int AnimationInterval(const std::string& intervalText) {
    const std::optional<DecimalNumber> interval = ParseNumericText(intervalText);
    if (!interval || !interval->IsPositive()) return kDefaultIntervalMs;
    // A tiny positive interval still has to tick; a timer of 0 milliseconds would never end.
    return static_cast<int>(RoundHalfEven(*interval, 1, 1, std::numeric_limits<int>::max()));
}

void ShowNextSeries(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    // Once the entry's last picture has been handled (also when it had format errors, which
    // leaves LastPictureShown below the count), and once another archive has been opened, there
    // is no next series.
    if (!state.PictureTableRead || state.LastPictureShown >= state.PictureCount ||
        state.NextPicture > state.PictureCount) {
        return;
    }
    // Has to precede ClearIconGrid: ending an animation may show a box and sets SingleView, both
    // of which the clearing undoes.
    StopAnimation(view);
    view.Controls.SetText2("");
    ClearIconGrid(state, view.Grid, view.Controls);
    // NextPicture is left alone, as it marks where the new series continues.
    state.SeriesDone = false;
    state.BoxIndex = 0;
    state.LastPictureShown = 0;
    view.Progress.Show();
    ShowWorkingMessage(view.Progress);
    ShowPictureSeries(view);
    view.Progress.Hide();
}

void StartMotion(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    // The same command starts and stops the motion.
    if (state.AnimationRunning) return StopAnimation(view);
    SetStepButtonsEnabled(view.Controls, false);
    state.SingleView = true;
    view.Controls.SetTimerInterval(AnimationInterval(view.Controls.Text4()));
    // A series that stopped before the entry's end tried one more box than it placed.
    state.AnimationLast = state.LastPictureShown == state.PictureCount ? state.BoxesUsed : state.BoxesUsed - 1;
    // With BoxesUsed at 0 the line above can give -1, which becomes 0; the first tick then ends
    // the animation without showing a box.
    state.AnimationLast = std::clamp(state.AnimationLast, 0, LoadedBoxes(state, view.Grid));
    for (int box = 1; box <= state.AnimationLast; ++box) {
        // All frames share the first grid place, so they play on one spot, each hidden until its
        // tick.
        view.Grid.MoveBox(box, kFirstBoxLeft, kFirstBoxTop);
        view.Grid.SetBoxVisible(box, false);
    }
    state.AnimationFrame = 0;
    state.AnimationRunning = true;
    view.Controls.SetTimerEnabled(true);
}

void AnimationTick(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    if (!state.AnimationRunning) return;
    // The end comes one tick after the last frame, which thus gets its full interval: with
    // AnimationLast 3, ticks 1 to 3 show boxes and tick 4 ends.
    if (state.AnimationFrame >= state.AnimationLast) return EndAnimation(view);
    ShowNextFrame(view);
}

// Does nothing when no animation runs, so callers need not check first.
void StopAnimation(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    if (!state.AnimationRunning) return;
    // Stopped before its first tick, all boxes are hidden: the first one stands for the animation.
    if (state.AnimationFrame == 0 && state.AnimationLast >= 1) ShowNextFrame(view);
    EndAnimation(view);
}

void ShowPreviousIcon(PictureView& view) {
    const SpriteViewState& state = view.Sprite();
    if (state.VisibleBox > 1 && state.SingleView) StepTo(view, state.VisibleBox - 1);
}

void ShowNextIcon(PictureView& view) {
    const SpriteViewState& state = view.Sprite();
    // Outside single view the boxes are laid out as a grid, and stepping would hide one of them.
    if (state.VisibleBox < state.BoxesUsed && state.SingleView) StepTo(view, state.VisibleBox + 1);
}

void Text4LostFocus(PictureView& view) {
    // Only text that is no number is replaced. "0" stays in the field, and AnimationInterval falls
    // back to its default for it.
    if (!ParseNumericText(view.Controls.Text4())) view.Controls.SetText4("10");
}

void Text5LostFocus(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    if (const std::optional<DecimalNumber> maximum = ParseNumericText(view.Controls.Text5())) {
        // Held within 16 bits: "40000" is stored as 32767 and "2.5" as 2, while the field keeps
        // the text as typed.
        state.MaxIcons = static_cast<int>(RoundHalfEven(*maximum, 0, std::numeric_limits<std::int16_t>::min(),
                                                        std::numeric_limits<std::int16_t>::max()));
    } else {
        view.Controls.SetText5(PlainNumber(state.MaxIcons));
    }
}

}  // namespace quilmark
