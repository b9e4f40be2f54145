/*
 * Adds a list of limited length to a message.
 */
#include "tools/named_list.h"

#include <algorithm>

namespace quilmark {

void AppendNamedList(std::string& message, const std::string& heading, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    message += "\r\n\r\n" + heading;
    // Of 23 lines, 20 are named and "... and 3 more" follows; exactly 20 need no such ending.
    for (std::size_t k = 0; k < std::min(lines.size(), kLinesNamed); ++k) message += "\r\n" + lines[k];
    if (lines.size() > kLinesNamed) message += "\r\n... and " + std::to_string(lines.size() - kLinesNamed) + " more";
}

}  // namespace quilmark
