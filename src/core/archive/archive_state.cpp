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

    if (onRecord) ForEachRecord(directory, onRecord);
    state.DatDirectory = std::move(directory);
    state.DatPath = datPath;
    state.PaletteOffset = paletteOffset;
    state.PaletteBytes = paletteBytes;
    state.Palette = palette;
}

}  // namespace quilmark
