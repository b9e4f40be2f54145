#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/dat_format.h"
#include "shared/quilmark_error.h"

namespace quilmark {

// One file as the writer sees it: its name (Latin-1 bytes) and its length.
struct PlannedFile {
    std::string Name;
    std::int64_t Size = 0;
};

// A file that does not fit the archive: which one (its index in the list given), and why. The
// message is the file's name as shown, ": " and the problem; callers that know where the file lies
// name it by its place instead.
class PlanError : public QuilmarkError {
public:
    PlanError(std::size_t fileIndex, const std::string& shownName, std::string problem);
    std::size_t FileIndex() const { return fileIndex_; }
    const std::string& Problem() const { return problem_; }

private:
    std::size_t fileIndex_;
    std::string problem_;
};

// The directory the writer puts in front of these files, in their order: stored names, offsets
// from the end of the directory on, and the EndRecord. Throws PlanError for the first offending
// file: more than 32766 files, a file of 2^31 bytes or more, or an archive that would pass
// 2^31 - 1 bytes.
DatDirectory PlanDirectory(const std::vector<PlannedFile>& files);

// One entry as the writer places it when its name field is settled already (an entry kept from
// another archive keeps its field byte for byte): the field, its length, and how a message names it.
struct PlannedEntry {
    NameField Name{};
    std::int64_t Size = 0;
    std::string ShownAs;  // UTF-8, as messages show it
};

// The same directory for entries whose fields are given, under the same limits (PlanError too).
DatDirectory PlanEntries(const std::vector<PlannedEntry>& entries);

// A whole archive in memory, for fixtures and the demo.
struct ArchiveMember {
    std::string Name;  // Latin-1 bytes
    std::vector<std::uint8_t> Bytes;
};
std::vector<std::uint8_t> BuildArchiveBytes(const std::vector<ArchiveMember>& members);

}  // namespace quilmark
