#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "archive/entry_data.h"
#include "archive/palette.h"
#include "picture/magnified_image.h"
#include "picture/magnifier.h"
#include "shared/binary_file.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_format.h"

namespace quilmark {

class ShpEntryReader;

// The sprite entry whose pictures the picture window shows: where it lay in which archive when
// the window took it.
struct PictureWindowEntry {
    std::string ArchivePath;
    EntryPlace Place;
    std::string EntryName;  // as messages name the entry, escaped (EntryNameInMessages)
};

// One picture as the window holds it. Its pixels are kept for a picture that is painted and
// within the export limit; an empty picture shows its size with nothing painted.
struct ShownPicture {
    int Number = 0;
    std::optional<PictureHeader> Header;  // nothing: its header lies outside the entry
    PictureJudgement Judgement = PictureJudgement::InvalidPosition;
    bool TooLarge = false;  // painted, but beyond kMaxExportPixels: not decoded
    std::optional<IndexedSurface> Pixels;
    int Width = 0;  // the size shown, in picture pixels
    int Height = 0;
};

// Reads picture `number` of the entry (header, judgement and, for a painted picture within the
// limit, its pixels). Throws QuilmarkError naming the file when it cannot be read, and the entry
// when there is no memory for the pixels.
ShownPicture ReadShownPicture(const InputFile& archive, const PictureWindowEntry& entry, int number);
// The same from the entry's reader, made once for several reads.
ShownPicture ReadShownPicture(const ShpEntryReader& reader, int number);

// Why the picture shows nothing, or nothing painted; empty for a painted picture.
std::string PictureNote(const ShownPicture& picture);

// The picture's pixels to hand on (to the clipboard): those of a painted picture, none painted
// for an empty one. Throws QuilmarkError naming the entry and the picture when there are none
// to hand on: format errors, a header outside the entry, a size of no pixels or beyond
// kMaxExportPixels.
IndexedSurface PixelsToHandOn(ShownPicture picture, const std::string& entryName);

// What the picture window shows and where: the entry and its current picture, the magnifier,
// the backdrop, and the picture pixel under the mouse pointer. The window draws and wires; this
// decides.
//
// No file stays open between calls: each picture is read with the archive opened afresh. An
// archive that was replaced or written since the window took the entry is refused, not read as
// if its entries still lay where they did.
class PictureWindowState {
public:
    // Takes the entry and shows picture `number` (1 to the entry's count), at the zoom at which
    // it fits the viewport. Throws QuilmarkError (nothing changes) when the archive cannot be
    // read or the entry is no sprite.
    void Open(const PictureWindowEntry& entry, int number);
    bool IsOpen() const { return count_ > 0; }

    // Another picture of the entry, at the zoom in use. Throws QuilmarkError (nothing changes)
    // when the archive changed since Open or cannot be read.
    void Show(int number);
    bool HasPrevious() const { return IsOpen() && picture_.Number > 1; }
    bool HasNext() const { return IsOpen() && picture_.Number < count_; }
    void ShowPrevious() { if (HasPrevious()) Show(picture_.Number - 1); }
    void ShowNext() { if (HasNext()) Show(picture_.Number + 1); }

    const PictureWindowEntry& Entry() const { return entry_; }
    int PictureCount() const { return count_; }
    const ShownPicture& Picture() const { return picture_; }
    // The pixels to draw, null for a picture with none.
    const IndexedSurface* Pixels() const { return picture_.Pixels ? &*picture_.Pixels : nullptr; }

    Magnifier& View() { return view_; }
    const Magnifier& View() const { return view_; }
    Backdrop& ChosenBackdrop() { return backdrop_; }
    const Backdrop& ChosenBackdrop() const { return backdrop_; }

    // The pointer at a point of the viewport, in device pixels, and the pointer gone.
    void PointAt(int x, int y) { pointer_ = view_.PixelAt(x, y); }
    void PointerLeft() { pointer_.reset(); }
    // The picture pixel under the pointer; nothing off the picture.
    std::optional<PicturePoint> PointerPixel() const { return pointer_; }

    // The window's texts.
    std::string Caption() const;                             // "Picture window - TANK.SHP"
    std::string PositionText() const;                        // "Picture 3 of 40"
    std::string HeaderText() const;                          // the header's six fields and the size
    std::string NoteText() const;                            // why nothing or not all is shown
    std::string ZoomText() const;                            // "4 x"
    std::string PointerText(const Palette& palette) const;  // the pixel's place, index and colour

private:
    void Take(ShownPicture picture);

    PictureWindowEntry entry_;
    FileStamp stamp_;
    int count_ = 0;
    ShownPicture picture_;
    Magnifier view_;
    Backdrop backdrop_;
    std::optional<PicturePoint> pointer_;
};

}  // namespace quilmark
