#pragma once

#include <string>
#include <string_view>

namespace quilmark {

// Names from archives and folders may hold bytes that a terminal takes as commands (ESC sequences
// that set its title or colours) or that no display shows. Before such a text reaches a message, a
// progress line or a list, every control character (U+0000..U+001F, U+007F, U+0080..U+009F) and
// every byte that is not part of valid UTF-8 is written as \xNN; everything else stays as it is.
std::string ShownName(std::string_view utf8);

// The same for a whole message, whose own line breaks (carriage return, line feed) are kept.
std::string ShownMessage(std::string_view utf8);

}  // namespace quilmark
