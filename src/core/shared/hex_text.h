#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilmark {

// Two hexadecimal digits per byte, in order, without separators.
std::string HexText(std::span<const std::uint8_t> bytes, bool upperCase = false);
// The same digits appended to text.
void AppendHex(std::string& text, std::span<const std::uint8_t> bytes, bool upperCase = false);

// The bytes of such a text, in either case; nothing when it is not one.
std::optional<std::vector<std::uint8_t>> BytesFromHex(std::string_view text);

}  // namespace quilmark
