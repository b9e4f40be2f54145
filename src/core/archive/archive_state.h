#pragma once

#include <cstdint>
#include <string>

#include "archive/dat_directory_reader.h"
#include "archive/dat_format.h"
#include "archive/palette.h"

namespace quilmark {

// What describes the archive that was opened last. Only opening an archive changes it.
struct ArchiveState {
    quilmark::DatDirectory DatDirectory;
    std::string DatPath;
    std::string DatName = kPanzerDatName;  // the kind chosen in the open dialog
    std::int32_t PaletteOffset = 0;       // 0: the open archive has no GAME.PAL
    quilmark::PaletteBytes PaletteBytes{};
    quilmark::Palette Palette{};
};

// The Offset of the palette entry; the last one when several are named so, 0 when none is.
std::int32_t PaletteEntryOffset(const DatDirectory& directory);

// The message for an archive path that names no file.
std::string ArchiveNotFoundMessage(const std::string& datPath);

// Opens the archive at datPath into state: its directory, the palette entry's offset and, when it
// has one, its colours. The callback sees every record once all of this has succeeded. On any
// failure (missing file: ArchiveNotFoundMessage) throws QuilmarkError and leaves state as it was.
void OpenArchive(ArchiveState& state, const std::string& datPath, const DirectoryRecordCallback& onRecord = {});

}  // namespace quilmark
