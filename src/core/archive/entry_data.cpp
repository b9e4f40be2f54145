/*
 * Finds an entry's bytes from two neighbouring directory records and reads them from the archive.
 */
#include "archive/entry_data.h"

#include <algorithm>

#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {

EntryPlace PlaceOfEntry(const DatDirectory& directory, int index, const std::string& archivePath) {
    // The last record is the EndRecord: with 3 records only indexes 0 and 1 pass.
    if (index < 0 || index + 1 >= directory.RecordCount) {
        throw QuilmarkError(ShownName(archivePath) + ": there is no entry number " + std::to_string(index));
    }
    const DatEntry& entry = directory.Entries[static_cast<std::size_t>(index)];
    // Offsets 65 and then 60 would give -5. Clamping to 0 keeps the conversion to size_t in
    // ReadEntryData from turning that into a huge length.
    return {entry.Offset, std::max<std::int64_t>(EntrySize(directory, index), 0)};
}

std::string EntryNameInMessages(const DatDirectory& directory, int index) {
    // Looser than PlaceOfEntry: the EndRecord's index is accepted here, since it has a record to
    // take a name from.
    if (index < 0 || index >= directory.RecordCount) return "entry #" + std::to_string(index);
    return ShownName(Latin1ToUtf8(TrimBlanks(ListText(directory.Entries[static_cast<std::size_t>(index)]))));
}

std::vector<std::uint8_t> ReadEntryData(const InputFile& archive, const DatDirectory& directory, int index) {
    const EntryPlace place = PlaceOfEntry(directory, index, archive.Path());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(place.Size));
    const DatEntry& entry = directory.Entries[static_cast<std::size_t>(index)];
    archive.ReadExactlyAt(place.Offset, bytes, "entry " + ShownName(Latin1ToUtf8(ListText(entry))));
    return bytes;
}

}  // namespace quilmark
