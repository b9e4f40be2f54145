#include "shared/line_breaks.h"

namespace quilmark {

std::string LineBreaksForDisplay(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            shown += c;
            continue;
        }
        // CR LF and LF CR are one break each; the second character of the pair is taken along.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
        shown += '\n';
    }
    return shown;
}

}  // namespace quilmark
