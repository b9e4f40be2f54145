/*
 * Makes text displayable by replacing control characters and invalid UTF-8 bytes with \xNN.
 * ShownName and ShownMessage share one pass that moves sequence by sequence using
 * Utf8SequenceLength, and differ only in whether line breaks survive.
 */
#include "shared/shown_text.h"

#include <cstdint>

#include "shared/utf8_text.h"

namespace quilmark {

namespace {

// Writes two hex digits, so value must be below 0x100; 0x1B becomes \x1B.
void AppendEscaped(std::string& out, std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

std::string Escaped(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        const auto lead = static_cast<unsigned char>(text[i]);
        // Only the one bad byte is escaped and skipped, so decoding picks up again at the very
        // next byte and a valid character after it is kept.
        if (length == 0) {
            AppendEscaped(out, lead);
            ++i;
            continue;
        }
        if (length == 1) {
            const bool lineBreak = lead == '\r' || lead == '\n';
            if ((lead < 0x20 && !(keepLineBreaks && lineBreak)) || lead == 0x7F) {
                AppendEscaped(out, lead);
            } else {
                // A backslash is not escaped, so the output cannot be turned back into the
                // original bytes unambiguously.
                out += static_cast<char>(lead);
            }
        } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080..U+009F, the C1 controls.
            AppendEscaped(out, static_cast<unsigned char>(text[i + 1]));
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string ShownName(std::string_view utf8) { return Escaped(utf8, false); }

std::string ShownMessage(std::string_view utf8) { return Escaped(utf8, true); }

}  // namespace quilmark
