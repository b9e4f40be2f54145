/*
 * Plans a DAT archive before its bytes are put together: file names become stored name fields,
 * sizes become running offsets behind the directory, and a closing EndRecord holds the total
 * length. Plans from file names and plans from settled fields meet in PlanEntries, so both obey
 * the same limits. The in-memory build encodes such a plan and then appends the members' bytes in
 * the same order, which is what makes the planned offsets true.
 */
#include "archive/dat_writer.h"

#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {

// The base class is initialised first, so the message copies the problem before it is moved into
// problem_.
PlanError::PlanError(std::size_t fileIndex, const std::string& shownName, std::string problem)
    : QuilmarkError(shownName + ": " + problem), fileIndex_(fileIndex), problem_(std::move(problem)) {}

DatDirectory PlanDirectory(const std::vector<PlannedFile>& files) {
    std::vector<PlannedEntry> entries;
    entries.reserve(files.size());
    for (const PlannedFile& file : files) {
        entries.push_back({StoredName(file.Name), file.Size, ShownName(Latin1ToUtf8(file.Name))});
    }
    return PlanEntries(entries);
}

DatDirectory PlanEntries(const std::vector<PlannedEntry>& entries) {
    if (entries.size() > static_cast<std::size_t>(kMaxBuildEntries)) {
        // Indexes count from 0: entries[32766] is file number 32767, the first one too many.
        throw PlanError(kMaxBuildEntries, entries[kMaxBuildEntries].ShownAs,
                        "an archive holds at most " + std::to_string(kMaxBuildEntries) +
                            " files, and this is file number " + std::to_string(kMaxBuildEntries + 1));
    }
    DatDirectory directory;
    directory.RecordCount = static_cast<std::int32_t>(entries.size() + 1);
    directory.Entries.reserve(entries.size() + 1);
    // Two files of 10 and 20 bytes give 3 records, so data starts at 4 + 17 * 3 = 55; the offsets
    // are 55 and 65, and the EndRecord gets 85.
    std::int64_t offset = FirstDataOffset(directory.RecordCount);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PlannedEntry& entry = entries[i];
        if (entry.Size > kMaxArchiveLength) {
            throw PlanError(i, entry.ShownAs,
                            "a file of " + CountOf(entry.Size, "byte", "bytes") +
                                " is too large for an archive (less than 2 GiB)");
        }
        // Neither operand passes 2^31 - 1 here, so the 64-bit sum cannot overflow. A total of
        // exactly 2^31 - 1 is accepted, and the casts to 32 bits below lose nothing.
        if (offset + entry.Size > kMaxArchiveLength) {
            throw PlanError(i, entry.ShownAs,
                            "with this file the archive would pass " + std::to_string(kMaxArchiveLength) + " bytes");
        }
        directory.Entries.push_back({static_cast<std::int32_t>(offset), entry.Name});
        offset += entry.Size;
    }
    directory.Entries.push_back({static_cast<std::int32_t>(offset), NameField{}});
    return directory;
}

std::vector<std::uint8_t> BuildArchiveBytes(const std::vector<ArchiveMember>& members) {
    std::vector<PlannedFile> files;
    files.reserve(members.size());
    for (const ArchiveMember& member : members) {
        files.push_back({member.Name, static_cast<std::int64_t>(member.Bytes.size())});
    }
    std::vector<std::uint8_t> bytes = EncodeDirectory(PlanDirectory(files));
    for (const ArchiveMember& member : members) bytes.insert(bytes.end(), member.Bytes.begin(), member.Bytes.end());
    return bytes;
}

}  // namespace quilmark
