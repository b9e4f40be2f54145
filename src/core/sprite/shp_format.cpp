#include "sprite/shp_format.h"

#include <algorithm>

#include "shared/little_endian.h"
#include "shared/quilmark_error.h"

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

ShpEntryView::ShpEntryView(std::span<const std::uint8_t> entry, const std::string& entryName) : entry_(entry) {
    if (entry.size() < kShpHeaderSize) {
        throw QuilmarkError(entryName + ": the entry is too short for a sprite header (" +
                            std::to_string(entry.size()) + " bytes)");
    }
    header_ = ParseShpHeader(entry.data());
    if (header_.PictureCount < 1 || header_.PictureCount > kMaxPictureCount) {
        throw QuilmarkError(entryName + ": the picture count " + std::to_string(header_.PictureCount) +
                            " is out of range (1 to " + std::to_string(kMaxPictureCount) + ")");
    }
    const std::size_t tableEnd =
        kShpHeaderSize + static_cast<std::size_t>(header_.PictureCount) * kShpTableEntrySize;
    if (tableEnd > entry.size()) {
        throw QuilmarkError(entryName + ": the picture table of " + std::to_string(header_.PictureCount) +
                            " pictures does not fit in the entry (" + std::to_string(entry.size()) + " bytes)");
    }
}

ShpTableEntry ShpEntryView::TableEntry(int number) const {
    if (number < 1 || number > header_.PictureCount) return {};
    return ParseShpTableEntry(entry_.data() + kShpHeaderSize + static_cast<std::size_t>(number - 1) * kShpTableEntrySize);
}

std::optional<PictureHeader> ShpEntryView::Header(int number) const {
    if (number < 1 || number > header_.PictureCount) return std::nullopt;
    const std::int64_t offset = TableEntry(number).PictureOffset;
    if (offset < 0 || offset + kPictureHeaderSize > static_cast<std::int64_t>(entry_.size())) return std::nullopt;
    return ParsePictureHeader(entry_.data() + offset);
}

PictureJudgement ShpEntryView::Judge(int number) const {
    const std::optional<PictureHeader> header = Header(number);
    if (!header) return PictureJudgement::InvalidPosition;
    switch (JudgePicture(*header)) {
        case PictureKind::WellFormed: return PictureJudgement::Ok;
        case PictureKind::Empty: return PictureJudgement::Empty;
        case PictureKind::FormatErrors: return PictureJudgement::FormatErrors;
    }
    return PictureJudgement::InvalidPosition;
}

std::span<const std::uint8_t> ShpEntryView::Codes(int number) const {
    if (!Header(number)) return {};
    const auto codeStart = static_cast<std::size_t>(TableEntry(number).PictureOffset) + kPictureHeaderSize;
    return entry_.subspan(codeStart);
}

}  // namespace quilmark
