/*
 * Converts the archive directory between its bytes and a DatDirectory, and entry names between
 * their stored and readable forms. A directory is a record count followed by fixed-size records,
 * each an offset and a name field, all numbers little-endian. DecodeDirectory refuses counts and
 * offsets that break the order or the file's bounds, and EntrySize builds on that order. In name
 * fields a null byte stands for a blank, which ListText and EntryFileName treat differently.
 */
#include "archive/dat_format.h"

#include <algorithm>

#include "shared/latin1_text.h"
#include "shared/little_endian.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"

namespace quilmark {

std::string ListText(const DatEntry& entry) {
    std::string text;
    for (char c : entry.Name) {
        // Drops nulls wherever they stand, so A, null, B gives "AB"; EntryFileName gives "A B" for
        // the same field.
        if (c != '\0') text += c;
    }
    return text;
}

std::vector<std::string> ListTexts(const DatDirectory& directory) {
    // Limits the count to the entries really held, and takes a negative RecordCount as none.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(directory.RecordCount, 0)),
                                             directory.Entries.size());
    std::vector<std::string> texts;
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) texts.push_back(ListText(directory.Entries[i]));
    return texts;
}

std::string EntryFileName(const DatEntry& entry) {
    std::string text(entry.Name.begin(), entry.Name.end());
    // Blanks replace the nulls before trimming, so the padding at the end goes while a blank
    // inside the name stays.
    std::replace(text.begin(), text.end(), '\0', ' ');
    return TrimBlanks(text);
}

std::int64_t EntrySize(const DatDirectory& directory, int index) {
    // An entry ends where the next one starts: offsets 100 and 160 give 60 bytes. The last record
    // therefore only marks an end, and asking for its size makes at() throw. The subtraction is
    // done in 64 bits, so it cannot overflow.
    return std::int64_t{directory.Entries.at(index + 1).Offset} - directory.Entries.at(index).Offset;
}

NameField StoredName(std::string_view latin1FileName) {
    // Trimming comes before the cut, so blanks in front use up none of the field. Longer names
    // lose their end.
    const std::string name = Latin1UpperText(TrimBlanks(latin1FileName).substr(0, kNameFieldSize));
    NameField field{};
    std::copy(name.begin(), name.end(), field.begin());
    // Turns inner blanks into nulls, the same byte that already pads the rest of the field.
    std::replace(field.begin(), field.end(), ' ', '\0');
    return field;
}

std::vector<std::uint8_t> EncodeDirectory(const DatDirectory& directory) {
    // The buffer is sized from RecordCount but filled from Entries, so the two must agree before
    // this is called.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(FirstDataOffset(directory.RecordCount)));
    WriteInt32LE(bytes.data(), directory.RecordCount);
    std::uint8_t* record = bytes.data() + kRecordCountSize;
    for (const DatEntry& entry : directory.Entries) {
        WriteInt32LE(record, entry.Offset);
        std::copy(entry.Name.begin(), entry.Name.end(), record + 4);
        record += kDirectoryRecordSize;
    }
    return bytes;
}

DatDirectory DecodeDirectory(std::span<const std::uint8_t> bytes, std::int64_t archiveLength,
                             const std::string& shownName) {
    // Only builds the error; each caller has to throw it.
    const auto refuse = [&](const std::string& problem) { return QuilmarkError(shownName + ": " + problem); };
    if (bytes.size() < kRecordCountSize) {
        throw refuse("too short to be an archive (" + CountOf(archiveLength, "byte", "bytes") + ")");
    }
    DatDirectory directory;
    directory.RecordCount = ReadInt32LE(bytes.data());
    // Must come before the count is used as a size: a negative or huge value would otherwise reach
    // the resize below.
    if (directory.RecordCount < 1 || directory.RecordCount > kMaxRecordCount) {
        throw refuse("the record count " + std::to_string(directory.RecordCount) +
                     " is out of range (1 to " + std::to_string(kMaxRecordCount) + ")");
    }
    const std::int64_t directoryEnd = FirstDataOffset(directory.RecordCount);
    // Checks both the real file length and the bytes handed in, as the loop below reads records
    // without further bounds checks.
    if (directoryEnd > archiveLength || static_cast<std::int64_t>(bytes.size()) < directoryEnd) {
        throw refuse("the directory of " + CountOf(directory.RecordCount, "record", "records") + " needs " +
                     CountOf(directoryEnd, "byte", "bytes") + ", but the file has " + PlainNumber(archiveLength));
    }
    directory.Entries.resize(static_cast<std::size_t>(directory.RecordCount));
    const std::uint8_t* record = bytes.data() + kRecordCountSize;
    for (std::int32_t i = 0; i < directory.RecordCount; ++i, record += kDirectoryRecordSize) {
        DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
        entry.Offset = ReadInt32LE(record);
        std::copy(record + 4, record + kDirectoryRecordSize, entry.Name.begin());
        // Formed only for a refusal: a directory has up to 32768 records.
        const auto where = [&] {
            return "record " + std::to_string(i) + " (offset " + std::to_string(entry.Offset) + ")";
        };
        if (entry.Offset < 0) throw refuse(where() + " points before the start of the file");
        // An offset equal to the file length is accepted, since a record may mark the end of the
        // data.
        if (entry.Offset > archiveLength) {
            throw refuse(where() + " points past the end of the file (" + CountOf(archiveLength, "byte", "bytes") + ")");
        }
        // Equal offsets are allowed and give an entry of 0 bytes; refusing smaller ones keeps
        // EntrySize from going negative.
        if (i > 0 && entry.Offset < directory.Entries[static_cast<std::size_t>(i - 1)].Offset) {
            throw refuse(where() + " lies before the offset of the record ahead of it");
        }
    }
    return directory;
}

}  // namespace quilmark
