/*
 * Unifies line breaks on the UTF-8 bytes, then converts to QString.
 */
#include "shell/display_text.h"

#include "shared/line_breaks.h"

namespace quilmark::gui {

QString ForDisplay(const std::string& text) { return FromUtf8(LineBreaksForDisplay(text)); }

}  // namespace quilmark::gui
