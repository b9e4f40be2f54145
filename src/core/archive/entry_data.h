#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/dat_format.h"
#include "shared/binary_file.h"

namespace quilmark {

// Where an entry's bytes lie in its archive: Size bytes from Offset on.
struct EntryPlace {
    std::int64_t Offset = 0;
    std::int64_t Size = 0;
};

// The place of entry index, from its Offset up to the next record's; a size below 0 counts as 0.
// Throws QuilmarkError naming archivePath when index is no entry (the EndRecord is none).
EntryPlace PlaceOfEntry(const DatDirectory& directory, int index, const std::string& archivePath);

// The entry's list text without surrounding blanks, as UTF-8 with control characters escaped
// (ShownName): how messages about it name it; "entry #<index>" for an index that names no record.
std::string EntryNameInMessages(const DatDirectory& directory, int index);

// The bytes of entry index in one read. Throws QuilmarkError naming the archive and the entry
// when the file holds fewer bytes than that.
std::vector<std::uint8_t> ReadEntryData(const InputFile& archive, const DatDirectory& directory, int index);

}  // namespace quilmark
