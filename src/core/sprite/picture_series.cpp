/*
 * Fills the grid with one series of pictures from a sprite entry and can paint that series again
 * in the palette in use. The shared sprite state drives it: NextPicture says where a series
 * starts, BoxIndex which box is taken, and SeriesDone ends the loop. A picture's header is read
 * and judged first, then its box is sized and placed, and only then are its codes decoded. The
 * table of picture positions stays in the state, so later series and repainting need not read it
 * again. Archive errors and lack of memory become messages, and a series still gets its closing
 * step.
 */
#include "sprite/picture_series.h"

#include <algorithm>
#include <new>
#include <optional>

#include "archive/entry_data.h"
#include "shared/binary_file.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "sprite/icon_grid.h"
#include "sprite/shp_entry_reader.h"

namespace quilmark {

namespace {

constexpr std::int64_t kLargestBoxUnits = 32767;

// Positions count from one, and so do the picture numbers, which leaves slot 0 unused. An entry at
// offset 1000 with a picture at 24 gives 1025, and Handle gets the 24 back as 1025 - 1 - 1000.
void ReadPictureTable(SpriteViewState& state, const ShpEntryReader& entry, std::int32_t entryIndex) {
    state.PicturePositions.assign(static_cast<std::size_t>(entry.PictureCount()) + 1, 0);
    for (int number = 1; number <= entry.PictureCount(); ++number) {
        state.PicturePositions[static_cast<std::size_t>(number)] =
            entry.Pictures().Place().Offset + entry.TableEntry(number).PictureOffset + 1;
    }
    state.PictureCount = entry.PictureCount();
    state.PictureTableEntry = entryIndex;
    // Set last: if reading the table throws, the flag stays false and the next series reads the
    // table afresh.
    state.PictureTableRead = true;
}

// One picture of the series: the steps after its box number has been taken.
class SeriesPicture {
public:
    SeriesPicture(PictureView& view, const ShpPictureReader& pictures)
        : view_(view), state_(view.Sprite()), pictures_(pictures) {}

    void Handle() {
        const int number = state_.CurrentPicture;
        const std::string& entryName = pictures_.EntryName();
        // An entry without pictures ends here, as no number lies between 1 and 0. The check also
        // guards the index into PicturePositions.
        if (number < 1 || number > state_.PictureCount) {
            return EndWith(entryName + ": there is no picture " + std::to_string(number) + "; the entry holds " +
                           CountOf(state_.PictureCount, "picture", "pictures"));
        }
        const std::int64_t position = state_.PicturePositions[static_cast<std::size_t>(number)];
        if (position < 0) return EndWith(InvalidPositionMessage(entryName, position));

        const EntryPlace place = pictures_.Place();
        const std::int64_t pictureOffset = position - 1 - place.Offset;
        const std::optional<PictureHeader> header = pictures_.HeaderAt(pictureOffset);
        if (!header) {
            return EndWith(entryName + ": picture " + std::to_string(number) +
                           " lies outside the entry (its header at archive offset " + std::to_string(position - 1) +
                           ", the entry holds offsets " + std::to_string(place.Offset) + " to " +
                           std::to_string(place.Offset + place.Size - 1) + ")");
        }
        const PictureKind kind = JudgePicture(*header);

        if (kind == PictureKind::FormatErrors) {
            view_.Messages.ShowMessage(FormatErrorMessage(*header));
            // This path does not reach PlaceAndPaint, so NextPicture moves on here; otherwise the
            // loop would take the same picture again and repeat the message forever. The box
            // already counted stays empty, which keeps boxes and picture numbers in step for
            // RepaintSeries.
            ++state_.NextPicture;
            if (number == state_.PictureCount) state_.SeriesDone = true;
        } else if (!PlaceAndPaint(*header, kind, pictureOffset)) {
            return;
        }
        view_.Controls.SetText2(PlainNumber(number));
        view_.Grid.RepaintFrame();
    }

private:
    // False when the picture ended the series without a box.
    bool PlaceAndPaint(const PictureHeader& header, PictureKind kind, std::int64_t pictureOffset) {
        const ProgramState& program = view_.Module.Program;
        const BoxSize size = PictureBoxSize(header, program.UnitsPerPixelX, program.UnitsPerPixelY);
        // Checked before anything is sized or read: a picture no box can hold costs nothing.
        if (!size.FitsSixteenBits()) {
            EndWith(pictures_.EntryName() + ": picture " + std::to_string(state_.CurrentPicture) + " needs a box of " +
                    std::to_string(size.Width) + " x " + std::to_string(size.Height) +
                    " screen units, outside the range 0 to " + std::to_string(kLargestBoxUnits));
            return false;
        }
        const int box = state_.BoxIndex;
        const int width = static_cast<int>(size.Width);
        const int height = static_cast<int>(size.Height);
        view_.Grid.SetBoxSize(box, width, height);
        // Reset for each picture, so that the test after PlaceBox cannot see an earlier picture's
        // result.
        state_.PictureFits = true;
        PlaceBox(state_, view_.Grid, width, height, header);
        if (kind == PictureKind::WellFormed) {
            if (state_.PictureFits) {
                pictures_.DecodeAt(pictureOffset, header, view_.Grid.BoxSurface(box, view_.Archive().Palette));
            } else {
                // Without a place for the picture its codes are not read, and the series stops.
                state_.SeriesDone = true;
            }
        } else if (state_.CurrentPicture == state_.PictureCount) {
            // A picture that is neither well formed nor in error has its box sized and placed, but
            // no codes are decoded for it. If it is the last one, there is no next number to take.
            state_.SeriesDone = true;
        }
        return true;
    }

    void EndWith(const std::string& message) {
        view_.Messages.ShowMessage(message);
        state_.SeriesDone = true;
    }

    PictureView& view_;
    SpriteViewState& state_;
    const ShpPictureReader& pictures_;
};

// Called however the loop ended. The picture count replaces the number that Handle left in Text2,
// and the single-view buttons go off because the series starts out as a whole.
void EndSeries(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    view.Controls.SetText2(PlainNumber(state.PictureCount));
    state.BoxesUsed = state.BoxIndex;
    state.VisibleBox = 1;
    view.Controls.SetText3(SignPadded(state.FirstPictureShown) + " - " + SignPadded(state.LastPictureShown));
    view.Controls.SetButtonEnabled(ViewButton::PrevIcon, false);
    view.Controls.SetButtonEnabled(ViewButton::NextIcon, false);
}

}  // namespace

bool BoxSize::FitsSixteenBits() const {
    return Width >= 0 && Width <= kLargestBoxUnits && Height >= 0 && Height <= kLargestBoxUnits;
}

// Worked out in 64 bits so that FitsSixteenBits judges the true product. At 15 units per pixel,
// Cols 2181 gives 2184 * 15 = 32760, which fits, and Cols 2182 gives 32775, which does not. Cols
// below -3 gives a negative width, which is refused too.
BoxSize PictureBoxSize(const PictureHeader& header, int unitsPerPixelX, int unitsPerPixelY) {
    return {(std::int64_t{header.Cols} + 3) * unitsPerPixelX, (std::int64_t{header.Rows} + 3) * unitsPerPixelY};
}

std::string FormatErrorMessage(const PictureHeader& header) {
    return "Something is rotten in the state of Denmark - fileformat has errors, icon is not displayed. \n"
           "No-of-rows = " + SignPadded(header.Rows) + "\n"
           "Row-start = " + SignPadded(header.RowStart) + "\n"
           "Row-end = " + SignPadded(header.RowEnd) + "\n"
           "No-of-cols = " + SignPadded(header.Cols) + "\n"
           "Col-start = " + SignPadded(header.ColStart) + "\n"
           "Col-end = " + SignPadded(header.ColEnd);
}

// Shows the position as stored, counted from one, whereas the message for a picture outside its
// entry shows offsets counted from zero.
std::string InvalidPositionMessage(const std::string& entryName, std::int64_t position) {
    return "The adress of the file: " + entryName + " is invalid. Start offset for the shp-file is: " +
           SignPadded(position) + ", the picture is not displayed.";
}

// NextPicture, BoxIndex and SeriesDone are taken as they stand, so they must be set beforehand:
// the first box is BoxIndex + 1, and a SeriesDone still true means that no picture is taken.
void ShowPictureSeries(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    const DatDirectory& directory = view.Archive().DatDirectory;
    // The table names the entry it came from: a later series goes on with that entry even when
    // another line (a palette, a text) was selected in between.
    const std::int32_t entryIndex = state.PictureTableRead ? state.PictureTableEntry : state.SelectedEntry;
    // Dropped before anything can fail, so that an archive that cannot be opened does not leave
    // another entry's table behind.
    if (!state.PictureTableRead) {
        state.PictureCount = 0;
        state.PicturePositions.clear();
    }
    state.FirstPictureShown = state.NextPicture;
    state.Shown = GridContent::Series;

    const std::string entryName = EntryNameInMessages(directory, entryIndex);
    try {
        const InputFile archive(view.Archive().DatPath);
        const EntryPlace place = PlaceOfEntry(directory, entryIndex, archive.Path());
        if (!state.PictureTableRead) ReadPictureTable(state, ShpEntryReader(archive, place, entryName), entryIndex);

        const ShpPictureReader pictures(archive, place, entryName);
        SeriesPicture picture(view, pictures);
        while (!state.SeriesDone) {
            // Both numbers are set before Handle runs, because it reads them from the state and
            // takes no arguments.
            ++state.BoxIndex;
            state.CurrentPicture = state.NextPicture;
            LoadBox(state, view.Grid, state.BoxIndex);
            picture.Handle();
        }
    } catch (const QuilmarkError& error) {
        view.Messages.ShowMessage(error.what());
        state.SeriesDone = true;
    } catch (const std::bad_alloc&) {
        view.Messages.ShowMessage(entryName + ": not enough memory to show picture " +
                                  std::to_string(state.CurrentPicture) + "; the series ends here");
        state.SeriesDone = true;
    }
    EndSeries(view);
}

void RepaintSeries(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    if (state.Shown != GridContent::Series || !state.PictureTableRead) return;
    const DatDirectory& directory = view.Archive().DatDirectory;
    // Box b holds picture FirstPictureShown + b - 1; a picture with format errors left its box empty.
    const std::int64_t boxes =
        std::min<std::int64_t>(std::int64_t{state.LastPictureShown} - state.FirstPictureShown + 1,
                               LoadedBoxes(state, view.Grid));
    const std::string entryName = EntryNameInMessages(directory, state.PictureTableEntry);
    try {
        const InputFile archive(view.Archive().DatPath);
        const EntryPlace place = PlaceOfEntry(directory, state.PictureTableEntry, archive.Path());
        const ShpPictureReader pictures(archive, place, entryName);
        // With pictures 21 to 30 on screen there are up to 10 boxes, and box 3 holds picture 21 +
        // 3 - 1 = 23. If LastPictureShown lies below FirstPictureShown, boxes is zero or less and
        // nothing is painted.
        for (int box = 1; box <= boxes; ++box) {
            const std::int64_t number = std::int64_t{state.FirstPictureShown} + box - 1;
            if (number < 1 || number > state.PictureCount ||
                number >= static_cast<std::int64_t>(state.PicturePositions.size())) {
                continue;
            }
            const std::int64_t pictureOffset = state.PicturePositions[static_cast<std::size_t>(number)] - 1 - place.Offset;
            const std::optional<PictureHeader> header = pictures.HeaderAt(pictureOffset);
            if (!header || JudgePicture(*header) != PictureKind::WellFormed) continue;
            // Codes skip unpainted pixels, so the box is emptied first. This comes after the
            // header check, so a picture that cannot be read again keeps what its box shows.
            view.Grid.ClearBox(box);
            pictures.DecodeAt(pictureOffset, *header, view.Grid.BoxSurface(box, view.Archive().Palette));
        }
    } catch (const QuilmarkError& error) {
        // Unlike in ShowPictureSeries, SeriesDone and the controls stay untouched; boxes not yet
        // reached keep their old painting.
        view.Messages.ShowMessage(error.what());
    } catch (const std::bad_alloc&) {
        view.Messages.ShowMessage(entryName + ": not enough memory to paint the pictures again");
    }
    view.Grid.RepaintFrame();
}

}  // namespace quilmark
