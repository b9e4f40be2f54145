#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "archive/dat_format.h"

namespace quilmark {

inline constexpr int kMaxShipListLines = 32768;
// A list line is one entry name of at most 13 characters; far longer lines are no list.
inline constexpr std::size_t kMaxShipListLineBytes = 255;
inline constexpr const char* kComparisonReportName = "Shiplist-compare.txt";

// The lines of a list file (Latin-1 bytes, without their line ends). A line ends at a carriage
// return and line feed, a lone carriage return or a lone line feed; bytes after the last line end
// make one more line. Throws QuilmarkError naming the file when it cannot be read, holds no line
// at all, holds more than 32768 lines, or a line of more than 255 bytes (naming its number), so
// that what is held never passes 32768 x 255 bytes, whatever the file's size.
std::vector<std::string> ReadShipList(const std::string& path);

// The comparison report's lines (Latin-1, without line ends) for the archive's list lines (list
// texts, the EndRecord's empty one last) against a list file's lines: the two count lines when the
// numbers differ, the title and column heads, then every name found on one side only (compared
// trimmed and in upper case; a name that is twice on one side and once on the other is left over
// once), merged by name. The EndRecord's line and an empty last line of the list are no names.
std::vector<std::string> ComparisonReportLines(const std::vector<std::string>& archiveLines,
                                               const std::vector<std::string>& shipList);

// Where the report goes: "Shiplist-compare.txt" in the user's home folder.
std::string ComparisonReportPath();

// Reads the list file, then writes the report for the open archive's directory to reportPath,
// replacing an older report only once the new one is complete. Throws QuilmarkError naming the
// file and the problem (running out of memory included); the report is not touched when the list
// cannot be read.
void CompareWithList(const DatDirectory& directory, const std::string& listPath, const std::string& reportPath);

}  // namespace quilmark
