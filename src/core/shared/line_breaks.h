#pragma once

#include <string>
#include <string_view>

namespace quilmark {

// The system's texts break lines with a lone carriage return, CR LF, a lone line feed or LF CR.
// Screens want one form: each of these becomes a single line feed. The stored text is not changed;
// this is only for showing it.
std::string LineBreaksForDisplay(std::string_view text);

}  // namespace quilmark
