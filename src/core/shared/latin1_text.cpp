/*
 * Converts text between Latin-1 and UTF-8 and brings names into a comparable form. In Latin-1 a
 * character is one byte, so upper-casing works in place and keeps the length.
 */
#include "shared/latin1_text.h"

#include "shared/utf8_text.h"

namespace quilmark {

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size() * 2);
    for (char ch : latin1) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            utf8 += ch;
        } else {
            // The top two bits go into the lead byte and the lower six into the trail byte: 0xE9
            // becomes C3 A9.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::optional<std::string> Utf8ToLatin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            latin1 += static_cast<char>(lead);
            continue;
        }
        // Only the two-byte forms C2 80 .. C3 BF lie within Latin-1.
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= utf8.size()) return std::nullopt;
        const auto trail = static_cast<unsigned char>(utf8[i + 1]);
        if ((trail & 0xC0) != 0x80) return std::nullopt;
        // The reverse: C3 A9 gives 0xC0 | 0x29, which is 0xE9. The extra step of i then passes the
        // trail byte.
        latin1 += static_cast<char>(((lead & 0x1F) << 6) | (trail & 0x3F));
        ++i;
    }
    return latin1;
}

std::optional<std::string> FileNameAsLatin1(std::string_view fileName) {
    // Invalid UTF-8 is settled here, so nothing from Utf8ToLatin1 can only mean a character beyond
    // U+00FF.
    if (!IsValidUtf8(fileName)) return std::string(fileName);
    return Utf8ToLatin1(fileName);
}

char Latin1Upper(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 32);
    // 0xF7 is the division sign, and 32 less would make it the multiplication sign. 0xFF stays as
    // it is, since its capital, U+0178, lies outside Latin-1.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return static_cast<char>(byte - 32);
    return c;
}

std::string Latin1UpperText(std::string_view latin1) {
    std::string upper(latin1);
    for (char& c : upper) c = Latin1Upper(c);
    return upper;
}

std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // A text of blanks alone becomes empty; without this return, substr would throw on npos.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string ComparableName(std::string_view latin1) { return Latin1UpperText(TrimBlanks(latin1)); }

}  // namespace quilmark
