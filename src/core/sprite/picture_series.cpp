#include "sprite/picture_series.h"

#include <span>
#include <vector>

#include "archive/entry_data.h"
#include "shared/binary_file.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "sprite/icon_grid.h"
#include "sprite/shp_decoder.h"

namespace quilmark {

namespace {

constexpr std::int64_t kLargestBoxUnits = 32767;

// The entry's list text without surrounding blanks, as messages name it.
std::string EntryName(const DatDirectory& directory, int index) {
    if (index < 0 || index >= directory.RecordCount) return "entry #" + std::to_string(index);
    return Latin1ToUtf8(TrimBlanks(ListText(directory.Entries[static_cast<std::size_t>(index)])));
}

void ReadPictureTable(SpriteViewState& state, std::span<const std::uint8_t> entry, std::int32_t entryIndex,
                      std::int64_t entryOffset, const std::string& entryName) {
    const ShpEntryView view(entry, entryName);
    state.PicturePositions.assign(static_cast<std::size_t>(view.PictureCount()) + 1, 0);
    for (int number = 1; number <= view.PictureCount(); ++number) {
        state.PicturePositions[static_cast<std::size_t>(number)] =
            entryOffset + view.TableEntry(number).PictureOffset + 1;
    }
    state.PictureCount = view.PictureCount();
    state.PictureTableEntry = entryIndex;
    state.PictureTableRead = true;
}

// One picture of the series: the steps after its box number has been taken.
class SeriesPicture {
public:
    SeriesPicture(PictureView& view, std::span<const std::uint8_t> entry, std::int64_t entryOffset,
                  const std::string& entryName)
        : view_(view), state_(view.Sprite()), entry_(entry), entryOffset_(entryOffset), entryName_(entryName) {}

    void Handle() {
        const int number = state_.CurrentPicture;
        if (number < 1 || number > state_.PictureCount) {
            return EndWith(entryName_ + ": there is no picture " + std::to_string(number) + "; the entry holds " +
                           std::to_string(state_.PictureCount) + " pictures");
        }
        const std::int64_t position = state_.PicturePositions[static_cast<std::size_t>(number)];
        if (position < 0) return EndWith(InvalidPositionMessage(entryName_, position));

        const std::int64_t headerStart = position - 1 - entryOffset_;
        const auto entrySize = static_cast<std::int64_t>(entry_.size());
        if (headerStart < 0 || headerStart + kPictureHeaderSize > entrySize) {
            return EndWith(entryName_ + ": picture " + std::to_string(number) +
                           " lies outside the entry (its header at archive offset " + std::to_string(position - 1) +
                           ", the entry holds offsets " + std::to_string(entryOffset_) + " to " +
                           std::to_string(entryOffset_ + entrySize - 1) + ")");
        }
        const PictureHeader header = ParsePictureHeader(entry_.data() + headerStart);
        const PictureKind kind = JudgePicture(header);

        if (kind == PictureKind::FormatErrors) {
            view_.Messages.ShowMessage(FormatErrorMessage(header));
            ++state_.NextPicture;
            if (number == state_.PictureCount) state_.SeriesDone = true;
        } else if (!PlaceAndPaint(header, kind, entry_.subspan(static_cast<std::size_t>(headerStart + kPictureHeaderSize)))) {
            return;
        }
        view_.Controls.SetText2(PlainNumber(number));
        view_.Grid.RepaintFrame();
    }

private:
    // False when the picture ended the series without a box.
    bool PlaceAndPaint(const PictureHeader& header, PictureKind kind, std::span<const std::uint8_t> codes) {
        const ProgramState& program = view_.Module.Program;
        const BoxSize size = PictureBoxSize(header, program.UnitsPerPixelX, program.UnitsPerPixelY);
        if (!size.FitsSixteenBits()) {
            EndWith(entryName_ + ": picture " + std::to_string(state_.CurrentPicture) + " needs a box of " +
                    std::to_string(size.Width) + " x " + std::to_string(size.Height) +
                    " screen units, outside the range 0 to " + std::to_string(kLargestBoxUnits));
            return false;
        }
        const int box = state_.BoxIndex;
        const int width = static_cast<int>(size.Width);
        const int height = static_cast<int>(size.Height);
        view_.Grid.SetBoxSize(box, width, height);
        state_.PictureFits = true;
        PlaceBox(state_, view_.Grid, width, height, header);
        if (kind == PictureKind::WellFormed) {
            if (state_.PictureFits) {
                DecodePicture(header, codes, view_.Grid.BoxSurface(box, view_.Archive().Palette));
            } else {
                state_.SeriesDone = true;
            }
        } else if (state_.CurrentPicture == state_.PictureCount) {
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
    std::span<const std::uint8_t> entry_;
    std::int64_t entryOffset_;
    const std::string& entryName_;
};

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

std::string InvalidPositionMessage(const std::string& entryName, std::int64_t position) {
    return "The adress of the file: " + entryName + " is invalid. Start offset for the shp-file is: " +
           SignPadded(position) + ", the picture is not displayed.";
}

void ShowPictureSeries(PictureView& view) {
    SpriteViewState& state = view.Sprite();
    const DatDirectory& directory = view.Archive().DatDirectory;
    // The table names the entry it came from: a later series goes on with that entry even when
    // another line (a palette, a text) was selected in between.
    const std::int32_t entryIndex = state.PictureTableRead ? state.PictureTableEntry : state.SelectedEntry;
    if (!state.PictureTableRead) {
        state.PictureCount = 0;
        state.PicturePositions.clear();
    }
    state.FirstPictureShown = state.NextPicture;

    try {
        std::vector<std::uint8_t> entry;
        {
            const InputFile archive(view.Archive().DatPath);
            entry = ReadEntryData(archive, directory, entryIndex);
        }
        const std::string entryName = EntryName(directory, entryIndex);
        const std::int64_t entryOffset = directory.Entries[static_cast<std::size_t>(entryIndex)].Offset;
        if (!state.PictureTableRead) ReadPictureTable(state, entry, entryIndex, entryOffset, entryName);

        SeriesPicture picture(view, entry, entryOffset, entryName);
        while (!state.SeriesDone) {
            ++state.BoxIndex;
            state.CurrentPicture = state.NextPicture;
            LoadBox(state, view.Grid, state.BoxIndex);
            picture.Handle();
        }
    } catch (const QuilmarkError& error) {
        view.Messages.ShowMessage(error.what());
        state.SeriesDone = true;
    }
    EndSeries(view);
}

}  // namespace quilmark
