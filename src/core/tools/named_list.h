#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quilmark {

// How many lines a run's final message names of each list; the rest are counted.
inline constexpr std::size_t kLinesNamed = 20;

// Appends, after a blank line, the heading and the first kLinesNamed lines, each on a line of its
// own, then "... and N more" for the rest; nothing when there are no lines. Line breaks are CR LF,
// as in the tools' other final messages.
void AppendNamedList(std::string& message, const std::string& heading, const std::vector<std::string>& lines);

}  // namespace quilmark
