#include "archive/dat_writer.h"

#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"

namespace quilmark {

DatDirectory PlanDirectory(const std::vector<PlannedFile>& files) {
    std::vector<PlannedEntry> entries;
    entries.reserve(files.size());
    for (const PlannedFile& file : files) entries.push_back({StoredName(file.Name), file.Size, Latin1ToUtf8(file.Name)});
    return PlanEntries(entries);
}

DatDirectory PlanEntries(const std::vector<PlannedEntry>& entries) {
    if (entries.size() > static_cast<std::size_t>(kMaxBuildEntries)) {
        throw QuilmarkError(entries[kMaxBuildEntries].ShownAs + ": an archive holds at most " +
                            std::to_string(kMaxBuildEntries) + " files, and this is file number " +
                            std::to_string(kMaxBuildEntries + 1));
    }
    DatDirectory directory;
    directory.RecordCount = static_cast<std::int32_t>(entries.size() + 1);
    directory.Entries.reserve(entries.size() + 1);
    std::int64_t offset = FirstDataOffset(directory.RecordCount);
    for (const PlannedEntry& entry : entries) {
        if (entry.Size > kMaxArchiveLength) {
            throw QuilmarkError(entry.ShownAs + ": a file of " + CountOf(entry.Size, "byte", "bytes") +
                                " is too large for an archive (2 GiB at most)");
        }
        if (offset + entry.Size > kMaxArchiveLength) {
            throw QuilmarkError(entry.ShownAs + ": with this file the archive would pass " +
                                std::to_string(kMaxArchiveLength) + " bytes");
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
