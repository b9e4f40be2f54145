/*
 * Reads single pictures of a sprite entry and keeps the state behind the picture window. Open and
 * Show read a picture into a local value first and hand it to Take only when the read has
 * succeeded, so a failed read leaves the old picture in place. Take then passes the new size to
 * the magnifier and forgets the pointer. The text methods only format what is held, and give a
 * neutral or empty text before the first Open.
 */
#include "picture/picture_window_state.h"

#include <algorithm>
#include <new>

#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "sprite/export_limit.h"
#include "sprite/shp_entry_reader.h"

namespace quilmark {

namespace {

// The header stores the highest index, not the size: 31 means 32 pixels, and -1 or less means
// none. The sum is made in int, so 32767 gives 32768.
int Side(std::int16_t highestIndex) { return std::max(0, int{highestIndex} + 1); }

}  // namespace

ShownPicture ReadShownPicture(const InputFile& archive, const PictureWindowEntry& entry, int number) {
    return ReadShownPicture(ShpEntryReader(archive, entry.Place, entry.EntryName), number);
}

// Works from the cheap facts to the costly ones: the header, its judgement, the pixel count, and
// only then the surface and its decoding.
ShownPicture ReadShownPicture(const ShpEntryReader& reader, int number) {
    ShownPicture picture;
    picture.Number = number;
    picture.Header = reader.Header(number);
    picture.Judgement = JudgementOf(picture.Header);
    const bool painted = picture.Judgement == PictureJudgement::Ok;
    // Tested before anything is allocated. The size stays 0 x 0, so the magnifier has no picture
    // to show, and Judgement stays Ok, which is why TooLarge must be looked at as well.
    if (painted && PicturePixels(*picture.Header) > kMaxExportPixels) {
        picture.TooLarge = true;
        return picture;
    }
    // The header is read without a test here; this relies on JudgementOf giving Ok or Empty only
    // when there is one.
    if (painted || picture.Judgement == PictureJudgement::Empty) {
        picture.Width = Side(picture.Header->Cols);
        picture.Height = Side(picture.Header->Rows);
    }
    if (painted) {
        try {
            // The surface takes the size just worked out, which Take later gives to the magnifier;
            // RenderMagnified draws the pixels only while the two agree.
            picture.Pixels.emplace(picture.Width, picture.Height);
        } catch (const std::bad_alloc&) {
            throw QuilmarkError(reader.EntryName() + ": not enough memory to show picture " + std::to_string(number) +
                                " (" + std::to_string(picture.Width) + " x " + std::to_string(picture.Height) +
                                " pixels)");
        }
        reader.Decode(number, *picture.Header, *picture.Pixels);
    }
    return picture;
}

std::string PictureNote(const ShownPicture& picture) {
    // Must come before the switch: a picture that is too large is judged Ok and would otherwise
    // get no note.
    if (picture.TooLarge) {
        return "Not shown: more pixels than the " + PlainNumber(kMaxExportPixels) + " a picture may have here";
    }
    switch (picture.Judgement) {
        case PictureJudgement::Ok: return "";
        case PictureJudgement::Empty: return "An empty picture: a start lies outside its size, nothing is painted";
        case PictureJudgement::FormatErrors: return "Not shown: the picture has format errors (an end lies outside its size)";
        case PictureJudgement::InvalidPosition: return "Not shown: the picture's header lies outside the entry";
    }
    return "";
}

// Takes the picture by value so that its pixels can be moved out; a caller that still needs its
// own passes a copy.
IndexedSurface PixelsToHandOn(ShownPicture picture, const std::string& entryName) {
    const std::string about = entryName + ": picture " + std::to_string(picture.Number);
    // An empty picture has no Pixels either, but counts as shown: its size is known and a blank
    // surface is made for it below.
    const bool shown = picture.Pixels || picture.Judgement == PictureJudgement::Empty;
    if (!shown || picture.TooLarge) throw QuilmarkError(about + " has no pixels to hand on. " + PictureNote(picture));
    if (picture.Width == 0 || picture.Height == 0) {
        throw QuilmarkError(about + " is " + PlainNumber(picture.Width) + " x " + PlainNumber(picture.Height) +
                            " pixels large: there is no image to hand on");
    }
    if (picture.Pixels) return std::move(*picture.Pixels);
    // ReadShownPicture applies the limit to painted pictures alone, so an empty one is measured
    // here before its surface is allocated.
    if (std::int64_t{picture.Width} * picture.Height > kMaxExportPixels) {
        throw QuilmarkError(about + " is empty and has more pixels than the " + PlainNumber(kMaxExportPixels) +
                            " a picture may have here");
    }
    return IndexedSurface(picture.Width, picture.Height);
}

void PictureWindowState::Open(const PictureWindowEntry& entry, int number) {
    // The stamp, the count and the picture come from the same opened file, so they belong
    // together. No member is touched until the picture has been read.
    const InputFile archive(entry.ArchivePath);
    const FileStamp stamp = archive.Stamp();
    const ShpEntryReader reader(archive, entry.Place, entry.EntryName);
    const int count = reader.PictureCount();
    ShownPicture picture = ReadShownPicture(reader, std::clamp(number, 1, count));
    entry_ = entry;
    stamp_ = stamp;
    count_ = count;
    // The new size must reach the magnifier before FittingZoom is asked. The anchor passed to
    // SetZoom does not matter, as the scroll position is set to the corner afterwards.
    Take(std::move(picture));
    view_.SetZoom(view_.FittingZoom(), 0, 0);
    view_.ScrollTo(0, 0);
}

void PictureWindowState::Show(int number) {
    if (!IsOpen()) return;
    const InputFile archive(entry_.ArchivePath);
    // The entry's place and count_ date from Open; in a changed file the same offset could hold
    // other data, so nothing is read from it.
    if (archive.Stamp() != stamp_) {
        throw QuilmarkError(ShownName(entry_.ArchivePath) + " has changed since picture " +
                            std::to_string(picture_.Number) + " of " + entry_.EntryName +
                            " was opened; open the entry's pictures again from the main window");
    }
    Take(ReadShownPicture(archive, entry_, std::clamp(number, 1, count_)));
}

// The only place where the picture is replaced. The pointer's pixel belonged to the old picture
// and might lie outside the new one, so it stays unset until the next PointAt.
void PictureWindowState::Take(ShownPicture picture) {
    picture_ = std::move(picture);
    view_.SetPictureSize(picture_.Width, picture_.Height);
    pointer_.reset();
}

std::string PictureWindowState::Caption() const {
    return IsOpen() ? "Picture window - " + entry_.EntryName : "Picture window";
}

std::string PictureWindowState::PositionText() const {
    if (!IsOpen()) return "";
    return "Picture " + PlainNumber(picture_.Number) + " of " + PlainNumber(count_);
}

std::string PictureWindowState::HeaderText() const {
    // Needs no IsOpen test, as a window not yet opened holds no header. Cols 31 and Rows 15 are
    // shown as they stand, followed by the size 32 x 16.
    if (!picture_.Header) return "";
    const PictureHeader& h = *picture_.Header;
    return "Cols " + PlainNumber(h.Cols) + ", Rows " + PlainNumber(h.Rows) + ", ColStart " + PlainNumber(h.ColStart) +
           ", RowStart " + PlainNumber(h.RowStart) + ", ColEnd " + PlainNumber(h.ColEnd) + ", RowEnd " +
           PlainNumber(h.RowEnd) + " (" + PlainNumber(Side(h.Cols)) + " x " + PlainNumber(Side(h.Rows)) + " pixels)";
}

std::string PictureWindowState::NoteText() const { return IsOpen() ? PictureNote(picture_) : ""; }

std::string PictureWindowState::ZoomText() const { return PlainNumber(view_.Zoom()) + " x"; }

std::string PictureWindowState::PointerText(const Palette& palette) const {
    if (!pointer_) return "";
    const std::string place = "Column " + PlainNumber(pointer_->Column) + ", row " + PlainNumber(pointer_->Row) + ": ";
    const IndexedSurface* pixels = Pixels();
    // An empty picture has a size, so the pointer can be on it, but no surface. Otherwise the
    // pointer lies within the surface, because PixelAt checked it against the same size.
    if (pixels == nullptr || !pixels->Painted(pointer_->Column, pointer_->Row)) return place + "not painted";
    const std::uint8_t index = pixels->Index(pointer_->Column, pointer_->Row);
    const ColourValue colour = palette[index];
    return place + "index " + PlainNumber(index) + " (red " + PlainNumber(RedOf(colour)) + ", green " +
           PlainNumber(GreenOf(colour)) + ", blue " + PlainNumber(BlueOf(colour)) + ")";
}

}  // namespace quilmark
