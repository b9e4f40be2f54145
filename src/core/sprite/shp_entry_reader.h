#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/entry_data.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_format.h"

namespace quilmark {

class InputFile;

// Reading a sprite entry of an open archive with bounded memory: nothing here holds more than
// the picture table (at most 5000 x 8 bytes), one 24-byte picture header and the decoder's
// ReadBuffer, whatever the entry's size. Every read stays inside the entry's place; an offset
// that points elsewhere is an invalid position, never a read outside the entry.
//
// Both classes keep a reference to the archive, which must outlive them; they only make
// positioned reads, so several may read one file.
//
// Typical use (the command line's info and export, a fuzz target):
//
//     const InputFile archive(path);
//     const ShpEntryReader entry(archive, PlaceOfEntry(directory, index, path), name);
//     for (int number = 1; number <= entry.PictureCount(); ++number) {
//         const std::optional<PictureHeader> header = entry.Header(number);
//         if (JudgementOf(header) == PictureJudgement::Ok) entry.Decode(number, *header, surface);
//     }

// The pictures of a sprite entry by the offset of their header in the entry, for a caller that
// keeps the picture table itself (the picture series keeps it from one series to the next).
class ShpPictureReader {
public:
    // entryName names the entry in messages, e.g. "PANZER2.DAT: TANK.SHP".
    ShpPictureReader(const InputFile& archive, EntryPlace place, std::string entryName);

    const InputFile& Archive() const { return archive_; }
    EntryPlace Place() const { return place_; }
    const std::string& EntryName() const { return entryName_; }

    // The 24-byte header at pictureOffset, read with one positioned read; nothing when the header
    // does not lie wholly inside the entry (a negative offset included). Throws QuilmarkError
    // naming the file when the file ends before the entry does (it was cut since it was opened).
    std::optional<PictureHeader> HeaderAt(std::int64_t pictureOffset) const;

    // Paints the codes that follow the header at pictureOffset onto surface, read through the
    // decoder's buffer up to the entry's end at most (DecodePicture with a file). header is the
    // one HeaderAt gave; a picture outside the entry has no codes. Throws QuilmarkError naming
    // the file when the file ends before the entry does.
    DecodeResult DecodeAt(std::int64_t pictureOffset, const PictureHeader& header, PictureSurface& surface) const;

private:
    const InputFile& archive_;
    EntryPlace place_;
    std::string entryName_;
};

// A sprite entry's ShpHeader and picture table, read once when the reader is made, and its
// pictures by number (from 1). The judgements are those of the series and the command line:
// Ok, Empty, FormatErrors (JudgePicture), and InvalidPosition for a header outside the entry.
class ShpEntryReader {
public:
    // Reads the 8-byte ShpHeader and the table in one read each. Throws QuilmarkError naming
    // entryName when the entry is too short for the header, PictureCount is below 1 or above
    // 5000, or the table does not fit in the entry; and naming the file when it cannot be read.
    ShpEntryReader(const InputFile& archive, EntryPlace place, std::string entryName);

    const ShpPictureReader& Pictures() const { return pictures_; }
    const std::string& EntryName() const { return pictures_.EntryName(); }
    const ShpHeader& Header() const { return header_; }
    std::int32_t PictureCount() const { return header_.PictureCount; }

    // The table record of picture number; all zero for a number outside 1 to PictureCount.
    ShpTableEntry TableEntry(int number) const;
    // The picture's header (one positioned read), or nothing when number is outside 1 to
    // PictureCount or the header does not lie inside the entry.
    std::optional<PictureHeader> Header(int number) const;
    // JudgementOf(Header(number)).
    PictureJudgement Judge(int number) const;
    // Paints picture number, whose header is header, onto surface (ShpPictureReader::DecodeAt).
    DecodeResult Decode(int number, const PictureHeader& header, PictureSurface& surface) const;

private:
    ShpPictureReader pictures_;
    ShpHeader header_;
    std::vector<ShpTableEntry> table_;
};

}  // namespace quilmark
