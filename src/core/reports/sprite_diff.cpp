/*
 * Compares two sprite entries picture by picture. CompareSprites opens a reader for each side,
 * notes the numbers only one side has, and passes each shared number to ComparePicture. That
 * function compares header fields and painted pixels first, and looks at the raw code bytes only
 * when both agree. Picture numbers start at 1.
 */
#include "reports/sprite_diff.h"

#include <algorithm>

#include "reports/byte_window.h"
#include "reports/painted_runs.h"
#include "shared/quilmark_error.h"
#include "sprite/shp_entry_reader.h"

namespace quilmark {
namespace {

constexpr std::size_t kCodeWindowSize = 64 * 1024;

// Header.Unused is left out here; ComparePicture checks it with the code bytes, so a difference
// there alone is reported as EncodingOnly, not as a field change.
std::vector<HeaderFieldChange> FieldChanges(const PictureHeader& a, const PictureHeader& b) {
    const struct {
        const char* Name;
        std::int64_t A, B;
    } fields[] = {
        {"Rows", a.Rows, b.Rows},             {"Cols", a.Cols, b.Cols},       {"ColStart", a.ColStart, b.ColStart},
        {"RowStart", a.RowStart, b.RowStart}, {"ColEnd", a.ColEnd, b.ColEnd}, {"RowEnd", a.RowEnd, b.RowEnd},
    };
    std::vector<HeaderFieldChange> changes;
    for (const auto& field : fields) {
        if (field.A != field.B) changes.push_back({field.Name, field.A, field.B});
    }
    return changes;
}

// One side's picture as it is shown: nothing painted for an empty picture, otherwise its codes.
struct DecodedPicture {
    PaintedRuns Pixels;
    std::int64_t CodeStart = 0;  // in the archive
    std::size_t CodeBytes = 0;
};

DecodedPicture Decode(const ShpEntryReader& reader, EntryPlace place, int number, const PictureHeader& header) {
    // Cols and Rows are one less than the surface's width and height: Cols 31 gives 32 columns.
    // The codes start right behind the picture's header, whose place is relative to the entry,
    // hence the three-part sum.
    DecodedPicture picture{PaintedRuns(header.Cols + 1, header.Rows + 1),
                           place.Offset + reader.TableEntry(number).PictureOffset + kPictureHeaderSize, 0};
    // BytesRead tells how many bytes the codes really took, which the byte comparison needs. An
    // empty picture is not decoded and keeps a length of 0.
    if (JudgePicture(header) != PictureKind::Empty) picture.CodeBytes = reader.Decode(number, header, picture.Pixels).BytesRead;
    return picture;
}

// Picture number of both entries; nothing when they show the same with the same bytes.
std::optional<PictureChange> ComparePicture(const ShpEntryReader& readerA, const SpriteSide& a,
                                            const ShpEntryReader& readerB, const SpriteSide& b, int number,
                                            ByteWindow& codesA, ByteWindow& codesB) {
    const std::optional<PictureHeader> headerA = readerA.Header(number);
    const std::optional<PictureHeader> headerB = readerB.Header(number);
    PictureChange change{number, {}, 0, false, {}};
    if (!headerA && !headerB) return std::nullopt;  // neither side has a picture to show
    // Just one header is missing here, since the case of both was settled above; the message names
    // the side that lacks it.
    if (!headerA || !headerB) {
        change.NotDecoded = std::string("its header lies outside the entry in ") + (headerA ? "B" : "A");
        return change;
    }
    change.Fields = FieldChanges(*headerA, *headerB);
    const DecodedPicture pictureA = Decode(readerA, a.Place, number, *headerA);
    const DecodedPicture pictureB = Decode(readerB, b.Place, number, *headerB);
    // This must come before PixelsThatDiffer: an overflowed picture has dropped paints, so a count
    // from it would mean nothing. Header changes already found stay in the result. The pairs hold
    // pointers, so no decoded picture is copied.
    for (const auto& [picture, side] : {std::pair{&pictureA, "A"}, std::pair{&pictureB, "B"}}) {
        if (picture->Pixels.Overflowed()) {
            change.NotDecoded = std::string("its codes in ") + side + " paint more separate runs than the " +
                                std::to_string(PaintedRuns::kMaxKeptBytes >> 20) + " MiB a picture may take here";
            return change;
        }
    }
    change.PixelsDiffer = PixelsThatDiffer(pictureA.Pixels, pictureB.Pixels);
    if (!change.Fields.empty() || change.PixelsDiffer > 0) return change;
    // The lengths are compared before SameBytes, which is given one length for both sides; when
    // they differ, no code bytes are compared.
    const bool sameBytes = headerA->Unused == headerB->Unused && pictureA.CodeBytes == pictureB.CodeBytes &&
                           SameBytes(codesA, pictureA.CodeStart, codesB, pictureB.CodeStart,
                                     static_cast<std::int64_t>(pictureA.CodeBytes));
    if (sameBytes) return std::nullopt;
    change.EncodingOnly = true;
    return change;
}

}  // namespace

SpriteChanges CompareSprites(const SpriteSide& a, const SpriteSide& b) {
    SpriteChanges changes;
    // Optional, so that the readers can be built inside the try block and outlive it. Only their
    // construction is guarded: an error thrown while pictures are compared goes on to the caller.
    std::optional<ShpEntryReader> readerA;
    std::optional<ShpEntryReader> readerB;
    try {
        readerA.emplace(a.Archive, a.Place, a.Name);
        readerB.emplace(b.Archive, b.Place, b.Name);
    } catch (const QuilmarkError& error) {
        changes.Unreadable = error.what();
        return changes;
    }
    changes.PicturesA = readerA->PictureCount();
    changes.PicturesB = readerB->PictureCount();
    // At most one of these two loops runs: with 3 and 5 pictures, 4 and 5 are added, and the
    // second loop would start at 6 and ends at once.
    for (int number = changes.PicturesA + 1; number <= changes.PicturesB; ++number) changes.Added.push_back(number);
    for (int number = changes.PicturesB + 1; number <= changes.PicturesA; ++number) changes.Removed.push_back(number);
    ByteWindow codesA(a.Archive, kCodeWindowSize);
    ByteWindow codesB(b.Archive, kCodeWindowSize);
    for (int number = 1; number <= std::min(changes.PicturesA, changes.PicturesB); ++number) {
        if (std::optional<PictureChange> change = ComparePicture(*readerA, a, *readerB, b, number, codesA, codesB)) {
            changes.Pictures.push_back(std::move(*change));
        }
    }
    return changes;
}

}  // namespace quilmark
