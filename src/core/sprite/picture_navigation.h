#pragma once

#include "sprite/picture_view.h"

namespace quilmark {

// The main window's handlers for paging, animating and stepping through the series on screen.

// "Next series" (Command6): the pictures after the series on screen, while there are any and the
// picture table is still that of the open archive.
void ShowNextSeries(PictureView& view);

// "Start motion" (Command5): stacks the series' boxes in the first grid place and starts Timer1,
// which shows them one after another, once. While an animation runs, it stops it instead.
void StartMotion(PictureView& view);

// Timer1's tick.
void AnimationTick(PictureView& view);

// Ends a running animation at once, as its last tick would, with the box it reached on screen
// (box 1 before the first tick). Anything that changes what the grid holds calls it first: a
// timer left running would go on hiding and stacking the new boxes. Does nothing otherwise.
void StopAnimation(PictureView& view);

// "Prev icon" (Command3) and "Next icon" (Command4): one box back or on in single view; they
// stop at the ends.
void ShowPreviousIcon(PictureView& view);
void ShowNextIcon(PictureView& view);

// Text4 losing the focus: a text that is not a number becomes "10".
void Text4LostFocus(PictureView& view);

// Text5 losing the focus: a number becomes MaxIcons; anything else is replaced by MaxIcons.
void Text5LostFocus(PictureView& view);

// Timer1's interval for an interval text in 1/100 seconds: t x 10 milliseconds rounded half to
// even when t > 0, otherwise 100.
int AnimationInterval(const std::string& intervalText);

}  // namespace quilmark
