/*
 * Opens an archive into the shared ArchiveState and decides which palette it is shown with.
 * OpenArchive collects the directory and colours in local variables and assigns them to the state
 * only at the end, so a refused archive leaves the earlier one in use.
 */
#include "archive/archive_state.h"

#include "shared/file_system.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {

std::string ArchiveNotFoundMessage(const std::string& datPath) { return ShownName(datPath) + " is not found"; }

std::int32_t PaletteEntryOffset(const DatDirectory& directory) {
    std::int32_t offset = 0;
    for (const DatEntry& entry : directory.Entries) {
        if (IsPaletteEntryName(ListText(entry))) offset = entry.Offset;
    }
    return offset;
}

Palette KeptGamePalette(const ArchiveState& state) {
    if (state.GamePaletteRead) return PaletteFromBytes(state.PaletteBytes);
    Palette builtin{};
    LoadBuiltinPalette(builtin);
    return builtin;
}

void OpenArchive(ArchiveState& state, const std::string& datPath, const DirectoryRecordCallback& onRecord) {
    if (!FileExists(datPath)) throw QuilmarkError(ArchiveNotFoundMessage(datPath));

    DatDirectory directory = ReadDatDirectory(datPath);
    const std::int32_t paletteOffset = PaletteEntryOffset(directory);
    PaletteBytes paletteBytes = state.PaletteBytes;
    // A palette chosen for viewing belongs to the archive it came from.
    Palette palette = state.ChosenPalette.Source == PaletteSource::GamePal ? state.Palette : KeptGamePalette(state);
    LoadArchivePalette(datPath, paletteOffset, paletteBytes, palette);

    // The callback may throw, so it runs before the first change to state.
    if (onRecord) ForEachRecord(directory, onRecord);
    state.DatDirectory = std::move(directory);
    state.DatPath = datPath;
    state.PaletteOffset = paletteOffset;
    state.PaletteBytes = paletteBytes;
    state.Palette = palette;
    state.ChosenPalette = PaletteChoice{};
    // Once true it stays true: an archive without a palette entry keeps the bytes read earlier.
    state.GamePaletteRead = state.GamePaletteRead || paletteOffset > 0;
}

}  // namespace quilmark
