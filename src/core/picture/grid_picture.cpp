/*
 * Turns a grid box into an entry and picture number, and an entry index into the values a picture
 * window keeps.
 */
#include "picture/grid_picture.h"

#include "viewer/entry_kind.h"

namespace quilmark {

std::optional<GridPicture> PictureInBox(const Module1& module, int box, int selectedLine) {
    const DatDirectory& directory = module.Archive.DatDirectory;
    const SpriteViewState& state = module.Sprite;
    if (selectedLine < 0 || selectedLine >= directory.RecordCount) return std::nullopt;
    const DatEntry& entry = directory.Entries[static_cast<std::size_t>(selectedLine)];
    if (!HasSpriteFileName(entry)) return std::nullopt;
    if (!state.PictureTableRead || state.PictureTableEntry != selectedLine) return std::nullopt;
    if (box < 1 || box > state.BoxesUsed) return std::nullopt;
    // Boxes count from 1: with picture 21 shown first, box 3 holds 21 + 3 - 1 = 23. The sum is
    // made in 64 bits so that it cannot overflow before the range test.
    const std::int64_t number = std::int64_t{state.FirstPictureShown} + box - 1;
    if (number < 1 || number > state.PictureCount) return std::nullopt;
    return GridPicture{selectedLine, static_cast<int>(number)};
}

PictureWindowEntry WindowEntryOf(const ArchiveState& archive, int entryIndex) {
    return {archive.DatPath, PlaceOfEntry(archive.DatDirectory, entryIndex, archive.DatPath),
            EntryNameInMessages(archive.DatDirectory, entryIndex)};
}

}  // namespace quilmark
