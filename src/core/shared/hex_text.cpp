/*
 * Turns bytes into hexadecimal text and back. HexText relies on AppendHex, which grows the text
 * once and fills it by index; BytesFromHex refuses the whole text at an odd length or a wrong
 * digit.
 */
#include "shared/hex_text.h"

namespace quilmark {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a wrong character, because 0 is a valid digit.
    return -1;
}

}  // namespace

std::string HexText(std::span<const std::uint8_t> bytes, bool upperCase) {
    std::string text;
    AppendHex(text, bytes, upperCase);
    return text;
}

void AppendHex(std::string& text, std::span<const std::uint8_t> bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    // The old length is where writing starts, so existing text stays. 0xAF gives 10 and 15, "af".
    std::size_t at = text.size();
    text.resize(at + 2 * bytes.size());
    for (std::uint8_t byte : bytes) {
        text[at++] = digits[byte >> 4];
        text[at++] = digits[byte & 0xF];
    }
}

// An empty text gives an empty vector, not nothing.
std::optional<std::vector<std::uint8_t>> BytesFromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(16 * high + low);
    }
    return bytes;
}

}  // namespace quilmark
