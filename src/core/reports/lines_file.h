#pragma once

#include <string>
#include <vector>

namespace quilmark {

// Writes the lines (Latin-1 bytes), each followed by a carriage return and line feed, to path.
// An existing file is replaced only once the new one is complete and on disk. Throws
// QuilmarkError naming the file and the problem; an older file then stays as it was.
void ReplaceWithLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace quilmark
