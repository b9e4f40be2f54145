#include "archive/entry_data.h"

#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"

namespace quilmark {

std::vector<std::uint8_t> ReadEntryData(const InputFile& archive, const DatDirectory& directory, int index) {
    if (index < 0 || index + 1 >= directory.RecordCount) {
        throw QuilmarkError(archive.Path() + ": there is no entry number " + std::to_string(index));
    }
    const DatEntry& entry = directory.Entries[static_cast<std::size_t>(index)];
    const std::int64_t size = EntrySize(directory, index);
    if (size <= 0) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    archive.ReadExactlyAt(entry.Offset, bytes, "entry " + Latin1ToUtf8(ListText(entry)));
    return bytes;
}

}  // namespace quilmark
