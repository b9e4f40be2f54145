#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/dat_format.h"

namespace quilmark {

// One file as the writer sees it: its name (Latin-1 bytes) and its length.
struct PlannedFile {
    std::string Name;
    std::int64_t Size = 0;
};

// The directory the writer puts in front of these files, in their order: stored names, offsets
// from the end of the directory on, and the EndRecord. Throws QuilmarkError, naming the first
// offending file, for more than 32766 files, a file of 2^31 bytes or more, or an archive that
// would pass 2^31 - 1 bytes.
DatDirectory PlanDirectory(const std::vector<PlannedFile>& files);

// A whole archive in memory, for fixtures and the demo.
struct ArchiveMember {
    std::string Name;  // Latin-1 bytes
    std::vector<std::uint8_t> Bytes;
};
std::vector<std::uint8_t> BuildArchiveBytes(const std::vector<ArchiveMember>& members);

}  // namespace quilmark
