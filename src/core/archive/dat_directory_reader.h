#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/dat_format.h"

namespace quilmark {

class InputFile;

// Called once per record, in file order, with its index, Offset and list text (Latin-1 bytes).
using DirectoryRecordCallback = std::function<void(int index, std::int32_t offset, const std::string& listText)>;

// Reads and checks the whole directory of the archive at path. The callback sees the records only
// once the directory has passed the checks, so a refused archive leaves nothing half-listed.
// Throws QuilmarkError naming the archive and the problem.
DatDirectory ReadDatDirectory(const std::string& path, const DirectoryRecordCallback& onRecord = {});

// The same for an archive that is open already.
DatDirectory ReadDatDirectory(const InputFile& archive);

// The directory is the one read when the archive was opened; the file must still have it, or
// entries would be cut at the wrong places. Throws QuilmarkError naming the archive and saying to
// open it again, then do `action` ("extract"), when the file's directory is another.
void RequireUnchangedArchive(const InputFile& archive, const DatDirectory& directory, const std::string& action);

// Calls onRecord for every record of the directory, in file order.
void ForEachRecord(const DatDirectory& directory, const DirectoryRecordCallback& onRecord);

}  // namespace quilmark
