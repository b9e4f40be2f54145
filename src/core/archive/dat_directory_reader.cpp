#include "archive/dat_directory_reader.h"

#include <algorithm>
#include <vector>

#include "shared/binary_file.h"

namespace quilmark {

DatDirectory ReadDatDirectory(const std::string& path, const DirectoryRecordCallback& onRecord) {
    const InputFile archive(path);
    // One read covers the largest directory the format allows; DecodeDirectory checks the rest.
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(archive.Size(), FirstDataOffset(kMaxRecordCount)));
    const std::vector<std::uint8_t> head = archive.ReadRange(0, wanted);
    DatDirectory directory = DecodeDirectory(head, archive.Size(), path);
    if (onRecord) {
        for (int i = 0; i < directory.RecordCount; ++i) {
            const DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
            onRecord(i, entry.Offset, ListText(entry));
        }
    }
    return directory;
}

}  // namespace quilmark
