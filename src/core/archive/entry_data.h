#pragma once

#include <cstdint>
#include <vector>

#include "archive/dat_format.h"
#include "shared/binary_file.h"

namespace quilmark {

// The bytes of entry index, from its Offset up to the next record's, in one read. Throws
// QuilmarkError naming the archive and the entry when the file holds fewer bytes than that.
std::vector<std::uint8_t> ReadEntryData(const InputFile& archive, const DatDirectory& directory, int index);

}  // namespace quilmark
