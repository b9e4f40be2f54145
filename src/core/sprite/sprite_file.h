#pragma once

#include "sprite/picture_view.h"

namespace quilmark {

// Shows the selected sprite entry from its first picture: clears the grid, reads the picture
// table afresh, and paints the first series while the progress window shows the working text.
void ShowSpriteFile(PictureView& view);

}  // namespace quilmark
