#pragma once

#include <cstdint>
#include <string>

#include "archive/dat_directory_reader.h"
#include "archive/dat_format.h"
#include "archive/palette.h"

namespace quilmark {

// Where the colours in use come from. GamePal: as opening an archive gives them, the GAME.PAL
// read last, or the built-in colours while none has been read. The others are chosen by the user
// and last until the next archive is opened.
enum class PaletteSource { GamePal, Builtin, Entry };

struct PaletteChoice {
    PaletteSource Source = PaletteSource::GamePal;
    int EntryIndex = -1;  // for Entry: the palette entry's directory index

    bool operator==(const PaletteChoice&) const = default;
};

// What describes the archive that was opened last. Only opening an archive changes it, apart
// from the palette chosen for viewing it.
struct ArchiveState {
    quilmark::DatDirectory DatDirectory;
    std::string DatPath;
    std::string DatName = kPanzerDatName;  // the kind chosen in the open dialog
    std::int32_t PaletteOffset = 0;       // 0: the open archive has no GAME.PAL
    quilmark::PaletteBytes PaletteBytes{};
    quilmark::Palette Palette{};          // the colours pictures and the chart are painted in
    PaletteChoice ChosenPalette;
    bool GamePaletteRead = false;  // PaletteBytes hold a GAME.PAL read in this run
};

// The Offset of the palette entry; the last one when several are named so, 0 when none is.
std::int32_t PaletteEntryOffset(const DatDirectory& directory);

// The message for an archive path that names no file.
std::string ArchiveNotFoundMessage(const std::string& datPath);

// The colours opening gives when the archive has no GAME.PAL: those of the GAME.PAL read last, or
// the built-in ones while none has been read.
Palette KeptGamePalette(const ArchiveState& state);

// Opens the archive at datPath into state: its directory, the palette entry's offset and, when it
// has one, its colours; a palette chosen for the archive before is dropped. The callback sees
// every record once all of this has succeeded. On any failure (missing file:
// ArchiveNotFoundMessage) throws QuilmarkError and leaves state as it was.
void OpenArchive(ArchiveState& state, const std::string& datPath, const DirectoryRecordCallback& onRecord = {});

}  // namespace quilmark
