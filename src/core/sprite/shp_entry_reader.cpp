/*
 * Reads a sprite entry piece by piece out of an open archive. Making the entry reader checks the
 * header and the picture table against the entry's size and loads the table; after that a picture
 * number is turned into its header's offset, and the offset reader tests that offset before it
 * reads. The codes start right behind the header and are bounded by the entry's end. Offsets count
 * from the entry's first byte until place.Offset is added for the read itself.
 */
#include "sprite/shp_entry_reader.h"

#include <array>

#include "shared/binary_file.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"

namespace quilmark {

namespace {

// The size is compared with what is left behind offset instead of adding the two, so no sum can
// overflow. In a place of 100 bytes, offset 76 and size 24 fit because 24 <= 100 - 76; offset 77
// does not.
bool LiesInside(EntryPlace place, std::int64_t offset, std::int64_t size) {
    return offset >= 0 && offset <= place.Size && size <= place.Size - offset;
}

}  // namespace

ShpPictureReader::ShpPictureReader(const InputFile& archive, EntryPlace place, std::string entryName)
    : archive_(archive), place_(place), entryName_(std::move(entryName)) {}

std::optional<PictureHeader> ShpPictureReader::HeaderAt(std::int64_t pictureOffset) const {
    if (!LiesInside(place_, pictureOffset, kPictureHeaderSize)) return std::nullopt;
    std::array<std::uint8_t, kPictureHeaderSize> bytes{};
    // The read is at an archive position, so without the test above it could take bytes of a
    // neighbouring entry.
    archive_.ReadExactlyAt(place_.Offset + pictureOffset, bytes, entryName_);
    return ParsePictureHeader(bytes.data());
}

DecodeResult ShpPictureReader::DecodeAt(std::int64_t pictureOffset, const PictureHeader& header,
                                        PictureSurface& surface) const {
    const std::int64_t entryEnd = place_.Offset + place_.Size;
    // A header outside the entry leaves no codes to read.
    const std::int64_t codeStart = LiesInside(place_, pictureOffset, kPictureHeaderSize)
                                       ? place_.Offset + pictureOffset + kPictureHeaderSize
                                       : entryEnd;
    return DecodePicture(header, archive_, CodeRange{codeStart, entryEnd}, surface, entryName_);
}

ShpEntryReader::ShpEntryReader(const InputFile& archive, EntryPlace place, std::string entryName)
    : pictures_(archive, place, std::move(entryName)) {
    // The entryName parameter was moved into pictures_, so the messages below take the name from
    // there.
    const std::string& name = pictures_.EntryName();
    if (place.Size < kShpHeaderSize) {
        throw QuilmarkError(name + ": the entry is too short for a sprite header (" +
                            CountOf(place.Size, "byte", "bytes") + ")");
    }
    std::array<std::uint8_t, kShpHeaderSize> headerBytes{};
    archive.ReadExactlyAt(place.Offset, headerBytes, name);
    header_ = ParseShpHeader(headerBytes.data());
    // This also bounds the table's allocation below, and keeps a negative count from being cast to
    // a huge size_t.
    if (header_.PictureCount < 1 || header_.PictureCount > kMaxPictureCount) {
        throw QuilmarkError(name + ": the picture count " + std::to_string(header_.PictureCount) +
                            " is out of range (1 to " + std::to_string(kMaxPictureCount) + ")");
    }
    const std::int64_t tableSize = std::int64_t{header_.PictureCount} * kShpTableEntrySize;
    // Three pictures need a table of 24 bytes, so their entry must have at least 8 + 24 = 32.
    if (!LiesInside(place, kShpHeaderSize, tableSize)) {
        throw QuilmarkError(name + ": the picture table of " + CountOf(header_.PictureCount, "picture", "pictures") +
                            " does not fit in the entry (" + CountOf(place.Size, "byte", "bytes") + ")");
    }
    std::vector<std::uint8_t> tableBytes(static_cast<std::size_t>(tableSize));
    archive.ReadExactlyAt(place.Offset + kShpHeaderSize, tableBytes, name);
    table_.reserve(static_cast<std::size_t>(header_.PictureCount));
    for (std::size_t at = 0; at < tableBytes.size(); at += kShpTableEntrySize) {
        table_.push_back(ParseShpTableEntry(tableBytes.data() + at));
    }
}

ShpTableEntry ShpEntryReader::TableEntry(int number) const {
    if (number < 1 || number > header_.PictureCount) return {};
    return table_[static_cast<std::size_t>(number - 1)];
}

std::optional<PictureHeader> ShpEntryReader::Header(int number) const {
    // TableEntry answers an unknown number with zeros, and offset 0 can lie inside the entry:
    // without this test the ShpHeader could be read as a picture header.
    if (number < 1 || number > header_.PictureCount) return std::nullopt;
    return pictures_.HeaderAt(TableEntry(number).PictureOffset);
}

PictureJudgement ShpEntryReader::Judge(int number) const { return JudgementOf(Header(number)); }

DecodeResult ShpEntryReader::Decode(int number, const PictureHeader& header, PictureSurface& surface) const {
    // A number without a table record has no codes, as a picture outside the entry.
    const std::int64_t offset = number >= 1 && number <= header_.PictureCount ? TableEntry(number).PictureOffset : -1;
    return pictures_.DecodeAt(offset, header, surface);
}

}  // namespace quilmark
