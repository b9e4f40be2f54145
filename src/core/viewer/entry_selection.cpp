/*
 * Carries out clicks and double-clicks on the entry list. Both turn the line into its list text,
 * stop a running animation and branch on the entry's kind. A sprite has its view state and boxes
 * reset before ShowSpriteFile draws it; the other kinds lead to the palette chart, the text
 * display or a message.
 */
#include "viewer/entry_selection.h"

#include <algorithm>
#include <optional>

#include "shared/latin1_text.h"
#include "sprite/icon_grid.h"
#include "sprite/picture_navigation.h"
#include "sprite/sprite_file.h"
#include "viewer/entry_kind.h"
#include "viewer/palette_grid.h"
#include "viewer/text_entry.h"

namespace quilmark {

namespace {

// Gives nothing for -1 or a line past the directory, and the click handlers then return before
// they touch the screen or the animation.
std::optional<std::string> LineText(const PictureView& view, int line) {
    const DatDirectory& directory = view.Module.Archive.DatDirectory;
    if (line < 0 || line >= directory.RecordCount) return std::nullopt;
    return ListText(directory.Entries[static_cast<std::size_t>(line)]);
}

void ShowSpriteAgain(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    state.FirstPictureShown = 0;
    state.LastPictureShown = 0;
    ShowSpriteFile(view);
    view.Controls.SetButtonEnabled(ViewButton::StartMotion, true);
}

void ShowNotShownYet(PictureView& view, const std::string& listText) {
    view.Messages.ShowMessage(kNotShownYetMessage + Latin1ToUtf8(listText));
}

}  // namespace

std::string FrameCaption(const IconNameTable& table, const std::string& listText) {
    const std::size_t point = listText.find('.');
    // The stem ends at the first point, so "A.B.SHP" is looked up as "A".
    const std::string stem = point == std::string::npos ? std::string() : listText.substr(0, point);
    const std::optional<int> slot = FindIconName(table, stem);
    if (!slot) return listText;
    return listText + " - " + TrimBlanks(table.Slots[static_cast<std::size_t>(*slot)].IconText);
}

void List1Click(PictureView& view, int line) {
    const std::optional<std::string> text = LineText(view, line);
    if (!text) return;
    SpriteViewState& state = view.Sprite();
    PictureBoxGrid& grid = view.Grid;

    StopAnimation(view);
    view.Controls.SetText6Visible(false);
    // The plain name stands while the entry is being shown, and stays if showing it throws; the
    // descriptive name replaces it at the end.
    view.Controls.SetFrameCaption(Latin1ToUtf8(*text));
    state.SelectedEntry = line;

    switch (KindOfEntry(*text)) {
        case EntryKind::Sprite: {
            view.Controls.SetText2("");
            state.PictureTableRead = false;
            state.NextPicture = 0;
            const int loaded = LoadedBoxes(state, grid);
            // A palette chart leaves its colours, tool-tips and box sizes behind, so every loaded
            // box, numbered from 1, goes back to the sprite defaults before pictures are drawn.
            for (int box = 1; box <= loaded; ++box) {
                grid.SetBoxToolTip(box, kBoxToolTip);
                grid.SetBoxBackgroundButtonFace(box);
                grid.ClearBox(box);
                grid.SetBoxSize(box, kDefaultBoxUnits, kDefaultBoxUnits);
            }
            ShowSpriteAgain(view);
            break;
        }
        case EntryKind::Palette:
            ShowPaletteGrid(view);
            break;
        case EntryKind::Text:
            view.Controls.SetText6Visible(true);
            ShowTextEntry(view);
            break;
        case EntryKind::Other:
            ShowNotShownYet(view, *text);
            break;
    }

    // The name and its description are joined as Latin-1 and converted once, together; converting
    // either part earlier would encode it twice.
    view.Controls.SetFrameCaption(Latin1ToUtf8(FrameCaption(view.Module.Program.IconNameTable, *text)));
    grid.RepaintFrame();
}

void List1DoubleClick(PictureView& view, int line) {
    const std::optional<std::string> text = LineText(view, line);
    if (!text) return;
    SpriteViewState& state = view.Sprite();
    PictureBoxGrid& grid = view.Grid;

    StopAnimation(view);
    switch (KindOfEntry(*text)) {
        case EntryKind::Sprite: {
            view.Controls.SetText2("");
            state.PictureTableRead = false;
            state.NextPicture = 0;
            state.SelectedEntry = line;
            // Clears no more boxes than are loaded, nor more than there are pictures: with 40
            // boxes and 12 pictures, boxes 1 to 12. Tool-tips and backgrounds are left alone,
            // since the click before this one has already reset them.
            const int boxes = std::min<std::int64_t>(LoadedBoxes(state, grid), state.PictureCount);
            for (int box = 1; box <= boxes; ++box) {
                grid.ClearBox(box);
                grid.SetBoxSize(box, kDefaultBoxUnits, kDefaultBoxUnits);
            }
            ShowSpriteAgain(view);
            break;
        }
        case EntryKind::Palette:
            break;
        case EntryKind::Text:
        case EntryKind::Other:
            ShowNotShownYet(view, *text);
            break;
    }
}

}  // namespace quilmark
