/*
 * Shows the header values of one picture on the grid in the progress window. They come from the
 * records kept in the view state, so the archive is not read again. ShowIconData checks the line,
 * the box and the entry's name in that order, and only then has the caption and text made.
 */
#include "viewer/icon_data.h"

#include "shared/number_forms.h"
#include "viewer/entry_kind.h"

namespace quilmark {

std::string IconDataCaption(int box) {
    return "Icon-data for picture number: " + SignPadded(box) + ", on this screen.";
}

std::string IconDataText(const IconDataRecord& record, std::int64_t pictureNumber, std::int64_t entryOffset) {
    return "Number of cols(0-#)         : " + SignPadded(record.Cols) + "\r" +
           "Number of rows(0-#)         : " + SignPadded(record.Rows) + "\r" +
           "First column with data      : " + SignPadded(record.ColStart) + "\r" +
           "Last column with data       : " + SignPadded(record.ColEnd) + "\r" +
           "First row with data         : " + SignPadded(record.RowStart) + "\r" +
           "Last row with data          : " + SignPadded(record.RowEnd) + "\r" +
           "\r" +
           "Icon-number in shp-file     : " + SignPadded(pictureNumber) + "\r" +
           "SHP-Startpos in Panzer2.dat : " + SignPadded(entryOffset) + "\r" +
           "\r" +
           "Click >HERE< to make this message disappear...";
}

void ShowIconData(PictureView& view, int box, int selectedLine) {
    const DatDirectory& directory = view.Archive().DatDirectory;
    // No line is selected after another archive was opened under pictures of the last one.
    if (selectedLine < 0 || selectedLine >= directory.RecordCount) return;
    const SpriteViewState& state = view.Sprite();
    // The box number is itself the index into IconData, and 0 is refused: a vector of 11 records
    // serves boxes 1 to 10.
    if (box < 1 || box >= static_cast<int>(state.IconData.size())) return;
    const DatEntry& entry = directory.Entries[static_cast<std::size_t>(selectedLine)];
    if (!HasSpriteFileName(entry)) return;

    view.Progress.Show();
    view.Progress.SetCaption(IconDataCaption(box));
    // The caption counts boxes on the screen, the text counts pictures in the file: with
    // FirstPictureShown at 20, box 3 is picture 22. The sum is formed in 64 bits.
    view.Progress.SetMessage(IconDataText(state.IconData[static_cast<std::size_t>(box)],
                                          std::int64_t{state.FirstPictureShown} + box - 1, entry.Offset));
}

}  // namespace quilmark
