#pragma once

#include <string>
#include <vector>

namespace quilmark {

// The archives opened last, most recent first, each once, at most kRecentArchiveCount of them.
// Paths are UTF-8 and compared as written, after "." and ".." parts and doubled separators are
// resolved (not links: two links to one file are two archives).
inline constexpr std::size_t kRecentArchiveCount = 5;

// The list after archivePath was opened: it comes first, an earlier place of it goes, and the
// oldest drop off beyond five. Only a successful opening changes the list; an archive that cannot
// be opened leaves it as it was.
std::vector<std::string> WithRecentArchive(const std::vector<std::string>& recent, const std::string& archivePath);

// A list as it was kept (by an earlier run, or edited by hand): empty paths and repeated ones
// dropped, at most five.
std::vector<std::string> TidyRecentArchives(const std::vector<std::string>& kept);

}  // namespace quilmark
