#pragma once

#include <string>
#include <vector>

#include "archive/archive_state.h"

namespace quilmark {

// A palette the View menu offers for the open archive.
struct OfferedPalette {
    PaletteChoice Choice;
    std::string Label;     // UTF-8, names escaped for showing
    bool Enabled = true;   // "GAME.PAL" waits for a GAME.PAL to have been read
    bool InUse = false;    // the one whose colours are painted now
};

inline constexpr const char* kGamePaletteLabel = "GAME.PAL";
inline constexpr const char* kBuiltinPaletteLabel = "Built-in palette";

// "GAME.PAL", the built-in palette, then every other entry of 1024 bytes whose name ends in
// ".PAL", in directory order; a name that occurs more than once carries its entry number.
std::vector<OfferedPalette> OfferedPalettes(const ArchiveState& state);

// Makes the choice's colours the ones in use. An entry's 1024 bytes are read from the archive,
// which must still have the directory it was opened with. Throws QuilmarkError naming the archive
// and the problem, for an entry the View menu does not offer as well; the colours then stay.
void ChoosePalette(ArchiveState& state, const PaletteChoice& choice);

// What the picture frame's caption adds while a palette chosen by the user is in use:
// " (palette: NIGHT.PAL)", " (palette: built-in)"; nothing as opening gives the colours.
std::string PaletteCaptionNote(const ArchiveState& state);

}  // namespace quilmark
