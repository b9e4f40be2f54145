#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilmark {

// Layout of a DAT archive: a 4-byte record count, then that many 17-byte directory records
// (a 4-byte start offset and a 13-byte name), then the entries' bytes back to back. The last
// record, the EndRecord, has an empty name and the archive's length as its offset.
inline constexpr int kRecordCountSize = 4;
inline constexpr int kNameFieldSize = 13;
inline constexpr int kDirectoryRecordSize = 4 + kNameFieldSize;
inline constexpr std::int32_t kMaxRecordCount = 32768;
inline constexpr std::int32_t kMaxBuildEntries = 32766;
inline constexpr std::int64_t kMaxArchiveLength = 0x7FFFFFFF;

// The file names of the game's two archives.
inline constexpr const char* kPanzerDatName = "PANZER2.DAT";
inline constexpr const char* kModgenDatName = "MODGEN.DAT";

using NameField = std::array<char, kNameFieldSize>;

struct DatEntry {
    std::int32_t Offset = 0;
    NameField Name{};  // exactly as stored, NUL bytes included

    bool operator==(const DatEntry&) const = default;
};

// RecordCount records, the EndRecord included, in file order.
struct DatDirectory {
    std::int32_t RecordCount = 0;
    std::vector<DatEntry> Entries;

    bool operator==(const DatDirectory&) const = default;
};

// Where the data area starts behind a directory of recordCount records.
constexpr std::int64_t FirstDataOffset(std::int64_t recordCount) {
    return kRecordCountSize + kDirectoryRecordSize * recordCount;
}

// The name with every NUL removed and nothing else changed: what the entry list shows.
std::string ListText(const DatEntry& entry);

// The list text of every record in file order, the EndRecord's empty one last.
std::vector<std::string> ListTexts(const DatDirectory& directory);

// Every NUL as a blank, then trimmed: the name an extracted entry's file gets.
std::string EntryFileName(const DatEntry& entry);

// Offset(i + 1) - Offset(i), for the entries before the EndRecord.
std::int64_t EntrySize(const DatDirectory& directory, int index);

// The name field the writer stores for a file name (Latin-1 bytes): trimmed, cut to 13,
// upper case, and every blank of the 13-byte field stored as NUL.
NameField StoredName(std::string_view latin1FileName);

// The raw bytes of a directory (count and records) as the writer puts them at the file's start.
std::vector<std::uint8_t> EncodeDirectory(const DatDirectory& directory);

// Decodes the record count and the records from the first bytes of an archive, and checks them
// against the archive's length. Throws QuilmarkError naming `shownName` (the archive as messages
// show it, escaped) and the problem.
DatDirectory DecodeDirectory(std::span<const std::uint8_t> directoryBytes, std::int64_t archiveLength,
                             const std::string& shownName);

}  // namespace quilmark
