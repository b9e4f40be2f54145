#pragma once

#include <cstddef>
#include <string_view>

namespace quilmark {

// The length of the valid UTF-8 sequence that starts at text[at]: 1 to 4, or 0 when the bytes
// there are no valid UTF-8 (a stray or cut-short sequence, an overlong form, a surrogate, a value
// past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

bool IsValidUtf8(std::string_view text);

}  // namespace quilmark
