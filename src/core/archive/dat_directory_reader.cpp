/*
 * Reads an archive's directory from disk and leaves the checking of its contents to
 * DecodeDirectory. The overload taking a path opens the file and passes it to the one taking an
 * open file, which RequireUnchangedArchive also uses to read the directory again and compare it.
 */
#include "archive/dat_directory_reader.h"

#include <algorithm>
#include <vector>

#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {

DatDirectory ReadDatDirectory(const std::string& path, const DirectoryRecordCallback& onRecord) {
    DatDirectory directory = ReadDatDirectory(InputFile(path));
    if (onRecord) ForEachRecord(directory, onRecord);
    return directory;
}

DatDirectory ReadDatDirectory(const InputFile& archive) {
    // One read covers the largest directory the format allows; DecodeDirectory checks the rest.
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(archive.Size(), FirstDataOffset(kMaxRecordCount)));
    return DecodeDirectory(archive.ReadRange(0, wanted), archive.Size(), ShownName(archive.Path()));
}

void RequireUnchangedArchive(const InputFile& archive, const DatDirectory& directory, const std::string& action) {
    // Compares the whole decoded directory, so a single changed offset or name is enough to
    // refuse.
    if (ReadDatDirectory(archive) != directory) {
        throw QuilmarkError(ShownName(archive.Path()) +
                            ": the archive has changed since it was opened; open it again, then " + action);
    }
}

void ForEachRecord(const DatDirectory& directory, const DirectoryRecordCallback& onRecord) {
    // Relies on RecordCount being no larger than Entries, as the index is not checked.
    for (int i = 0; i < directory.RecordCount; ++i) {
        const DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
        onRecord(i, entry.Offset, ListText(entry));
    }
}

}  // namespace quilmark
