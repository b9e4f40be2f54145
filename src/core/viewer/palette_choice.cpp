/*
 * Lists the palettes the open archive offers, puts a chosen one into use and words the caption
 * note for it. All of this works on ArchiveState: ChoosePalette writes Palette and ChosenPalette,
 * while the list and the note only read. OfferedEntries is the one rule for which entries count,
 * so the menu, the choice and the note agree.
 */
#include "viewer/palette_choice.h"

#include <algorithm>
#include <cstring>

#include "archive/dat_directory_reader.h"
#include "archive/entry_data.h"
#include "shared/binary_file.h"
#include "shared/latin1_text.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "viewer/entry_kind.h"

namespace quilmark {

namespace {

std::string EntryListText(const DatDirectory& directory, int index) {
    return ListText(directory.Entries[static_cast<std::size_t>(index)]);
}

// The entry opening reads its colours from: the last one named GAME.PAL; -1 for none.
int GamePaletteIndex(const DatDirectory& directory) {
    int found = -1;
    // The last directory record is not examined: with 5 records the loop covers 0 to 3, and with
    // none it does not run.
    for (int i = 0; i + 1 < directory.RecordCount; ++i) {
        if (IsPaletteEntryName(EntryListText(directory, i))) found = i;
    }
    return found;
}

std::vector<int> OfferedEntries(const DatDirectory& directory) {
    std::vector<int> entries;
    const int gamePalette = GamePaletteIndex(directory);
    for (int i = 0; i + 1 < directory.RecordCount; ++i) {
        // This entry already has the fixed "GAME.PAL" item. An earlier entry of the same name is
        // still offered if its size fits.
        if (i == gamePalette) continue;
        if (KindOfEntry(EntryListText(directory, i)) != EntryKind::Palette) continue;
        if (EntrySize(directory, i) == kPaletteByteCount) entries.push_back(i);
    }
    return entries;
}

// The entry's trimmed name; with its number when the menu would show that name twice.
std::string EntryLabel(const DatDirectory& directory, const std::vector<int>& offered, int index) {
    const std::string name = ComparableName(EntryListText(directory, index));
    const auto sameName = [&](int other) { return ComparableName(EntryListText(directory, other)) == name; };
    // The entry is itself among those offered, so a count of 1 means its name is unique. Two
    // entries NIGHT.PAL at 7 and 12 become "NIGHT.PAL (entry #7)" and "NIGHT.PAL (entry #12)". An
    // entry named GAME.PAL gets its number even when alone, since the fixed item bears the same
    // label.
    const bool twice = IsPaletteEntryName(name) || std::count_if(offered.begin(), offered.end(), sameName) > 1;
    std::string label = EntryNameInMessages(directory, index);
    if (twice) label += " (entry #" + std::to_string(index) + ")";
    return label;
}

bool IsOffered(const std::vector<int>& offered, int index) {
    return std::find(offered.begin(), offered.end(), index) != offered.end();
}

PaletteSource SourceInUse(const ArchiveState& state) {
    const PaletteSource chosen = state.ChosenPalette.Source;
    // GamePal can be the choice although no GAME.PAL was read; the menu then marks the built-in
    // palette as the one in use.
    return chosen == PaletteSource::GamePal && !state.GamePaletteRead ? PaletteSource::Builtin : chosen;
}

}  // namespace

std::vector<OfferedPalette> OfferedPalettes(const ArchiveState& state) {
    const PaletteSource inUse = SourceInUse(state);
    std::vector<OfferedPalette> palettes;
    palettes.push_back({PaletteChoice{PaletteSource::GamePal, -1}, kGamePaletteLabel, state.GamePaletteRead,
                        inUse == PaletteSource::GamePal});
    palettes.push_back({PaletteChoice{PaletteSource::Builtin, -1}, kBuiltinPaletteLabel, true,
                        inUse == PaletteSource::Builtin});
    const std::vector<int> offered = OfferedEntries(state.DatDirectory);
    for (const int index : offered) {
        const PaletteChoice choice{PaletteSource::Entry, index};
        palettes.push_back({choice, EntryLabel(state.DatDirectory, offered, index), true, state.ChosenPalette == choice});
    }
    return palettes;
}

void ChoosePalette(ArchiveState& state, const PaletteChoice& choice) {
    switch (choice.Source) {
        case PaletteSource::GamePal:
            state.Palette = KeptGamePalette(state);
            break;
        case PaletteSource::Builtin:
            LoadBuiltinPalette(state.Palette);
            break;
        case PaletteSource::Entry: {
            // The list is worked out afresh, so an index that does not belong to this directory is
            // refused before the file is opened. It also settles that the directory gives the
            // entry the size of a palette, on which the copy below relies.
            if (!IsOffered(OfferedEntries(state.DatDirectory), choice.EntryIndex)) {
                throw QuilmarkError(ShownName(state.DatPath) + ": entry #" + std::to_string(choice.EntryIndex) +
                                    " is no palette of 1024 bytes");
            }
            const InputFile archive(state.DatPath);
            // Must come before the read: the entry is located through the directory held in
            // memory, which would point at the wrong bytes if the file had changed since.
            RequireUnchangedArchive(archive, state.DatDirectory, "choose the palette");
            const std::vector<std::uint8_t> bytes = ReadEntryData(archive, state.DatDirectory, choice.EntryIndex);
            PaletteBytes colours{};
            std::memcpy(colours.data(), bytes.data(), colours.size());
            // The colours are replaced only after the checks and the read have succeeded, so a
            // failure there leaves both Palette and ChosenPalette as they were.
            state.Palette = PaletteFromBytes(colours);
            break;
        }
    }
    // Only an entry keeps its index; the two fixed choices are stored with -1, the form in which
    // OfferedPalettes gives them out.
    state.ChosenPalette = choice.Source == PaletteSource::Entry ? choice : PaletteChoice{choice.Source, -1};
}

std::string PaletteCaptionNote(const ArchiveState& state) {
    switch (state.ChosenPalette.Source) {
        case PaletteSource::GamePal:
            return "";
        case PaletteSource::Builtin:
            return " (palette: built-in)";
        case PaletteSource::Entry: {
            const DatDirectory& directory = state.DatDirectory;
            const std::vector<int> offered = OfferedEntries(directory);
            const int index = state.ChosenPalette.EntryIndex;
            // An index that is not offered gets no note, and EntryLabel is never asked to look it
            // up in the directory.
            if (!IsOffered(offered, index)) return "";
            return " (palette: " + EntryLabel(directory, offered, index) + ")";
        }
    }
    return "";
}

}  // namespace quilmark
