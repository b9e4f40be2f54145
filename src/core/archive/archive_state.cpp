#include "archive/archive_state.h"

#include "shared/file_system.h"
#include "shared/quilmark_error.h"

namespace quilmark {

std::string ArchiveNotFoundMessage(const std::string& datPath) { return datPath + " is not found"; }

void OpenArchive(ArchiveState& state, const std::string& datPath, const DirectoryRecordCallback& onRecord) {
    if (!FileExists(datPath)) throw QuilmarkError(ArchiveNotFoundMessage(datPath));

    DatDirectory directory = ReadDatDirectory(datPath);
    std::int32_t paletteOffset = 0;
    for (const DatEntry& entry : directory.Entries) {
        if (IsPaletteEntryName(ListText(entry))) paletteOffset = entry.Offset;  // the last match wins
    }
    PaletteBytes paletteBytes = state.PaletteBytes;
    Palette palette = state.Palette;
    LoadArchivePalette(datPath, paletteOffset, paletteBytes, palette);

    if (onRecord) {
        for (int i = 0; i < directory.RecordCount; ++i) {
            const DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
            onRecord(i, entry.Offset, ListText(entry));
        }
    }
    state.DatDirectory = std::move(directory);
    state.DatPath = datPath;
    state.PaletteOffset = paletteOffset;
    state.PaletteBytes = paletteBytes;
    state.Palette = palette;
}

}  // namespace quilmark
