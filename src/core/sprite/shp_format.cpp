/*
 * Translates the sprite records between little-endian bytes and structs, and judges a picture from
 * its header alone. The parsers check neither length nor values, so the caller must hand over a
 * whole record: 8 bytes for a ShpHeader or a table record, 24 for a picture header. Judging is a
 * separate step, in which a header that could not be read gets a judgement of its own.
 */
#include "sprite/shp_format.h"

#include <algorithm>

#include "shared/little_endian.h"

namespace quilmark {

ShpHeader ParseShpHeader(const std::uint8_t* bytes) {
    ShpHeader header;
    std::copy(bytes, bytes + 4, header.Tag.begin());
    header.PictureCount = ReadInt32LE(bytes + 4);
    return header;
}

ShpTableEntry ParseShpTableEntry(const std::uint8_t* bytes) {
    return {ReadInt32LE(bytes), ReadInt32LE(bytes + 4)};
}

PictureHeader ParsePictureHeader(const std::uint8_t* bytes) {
    PictureHeader header;
    header.Rows = ReadInt16LE(bytes);
    header.Cols = ReadInt16LE(bytes + 2);
    header.Unused = ReadInt32LE(bytes + 4);
    header.ColStart = ReadInt32LE(bytes + 8);
    header.RowStart = ReadInt32LE(bytes + 12);
    header.ColEnd = ReadInt32LE(bytes + 16);
    header.RowEnd = ReadInt32LE(bytes + 20);
    return header;
}

// Mirrors ParsePictureHeader, so a changed offset must change in both. Unused is written too,
// which keeps its value through parsing and encoding.
std::array<std::uint8_t, kPictureHeaderSize> EncodePictureHeader(const PictureHeader& header) {
    std::array<std::uint8_t, kPictureHeaderSize> bytes{};
    WriteInt16LE(bytes.data(), header.Rows);
    WriteInt16LE(bytes.data() + 2, header.Cols);
    WriteInt32LE(bytes.data() + 4, header.Unused);
    WriteInt32LE(bytes.data() + 8, header.ColStart);
    WriteInt32LE(bytes.data() + 12, header.RowStart);
    WriteInt32LE(bytes.data() + 16, header.ColEnd);
    WriteInt32LE(bytes.data() + 20, header.RowEnd);
    return bytes;
}

PictureKind JudgePicture(const PictureHeader& header) {
    // Rows and Cols are highest indices, so equality is still inside: with Cols 9, ColStart 9 is
    // the last column and 10 makes the picture empty. The starts are tested first, so a picture
    // with a start and an end beyond its size counts as Empty.
    if (header.ColStart > header.Cols || header.RowStart > header.Rows) return PictureKind::Empty;
    if (header.ColEnd > header.Cols || header.RowEnd > header.Rows) return PictureKind::FormatErrors;
    return PictureKind::WellFormed;
}

const char* JudgementName(PictureJudgement judgement) {
    switch (judgement) {
        case PictureJudgement::Ok: return "ok";
        case PictureJudgement::Empty: return "empty";
        case PictureJudgement::FormatErrors: return "format-errors";
        case PictureJudgement::InvalidPosition: return "invalid-position";
    }
    return "";
}

PictureJudgement JudgementOf(const std::optional<PictureHeader>& header) {
    if (!header) return PictureJudgement::InvalidPosition;
    switch (JudgePicture(*header)) {
        case PictureKind::WellFormed: return PictureJudgement::Ok;
        case PictureKind::Empty: return PictureJudgement::Empty;
        case PictureKind::FormatErrors: return PictureJudgement::FormatErrors;
    }
    return PictureJudgement::InvalidPosition;
}

}  // namespace quilmark
