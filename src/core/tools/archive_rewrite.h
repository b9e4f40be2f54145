#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/dat_format.h"
#include "shared/progress_window.h"

namespace quilmark {

class InputFile;

// One entry of an archive written anew in place of an older one: an entry of the older archive,
// kept with its name field and bytes, or a file whose bytes become the entry.
struct RewrittenEntry {
    NameField Name{};
    int KeptIndex = -1;         // the older archive's entry, or -1 for a file
    std::string FilePath;       // the file, for a new entry
    std::int64_t FileSize = 0;  // its length when it was listed
};

RewrittenEntry KeptEntry(const DatDirectory& directory, int index);
RewrittenEntry FileEntry(const NameField& name, const std::string& path, std::int64_t size);

// How the user is shown a rewritten entry: its file's path, or the older archive's entry.
std::string ShownEntry(const RewrittenEntry& entry, const std::string& archivePath);

// Every byte of an archive that is to be written anew must lie in the directory or an entry, or
// the rewrite would drop it: the first entry starts right behind the directory and the EndRecord's
// offset is the file's length. Throws QuilmarkError naming the archive and the stray bytes.
void RequireNoStrayBytes(const InputFile& archive, const DatDirectory& directory);

// A write-protected archive (no write bit at all) is not to be edited, even by a user whom the
// system would let replace it. Throws QuilmarkError naming the archive.
void RequireWritable(const InputFile& archive);

// Writes the archive at archive.Path() anew with these entries in this order, as building writes
// one, once RequireWritable and RequireNoStrayBytes let it, and after removing the temporary
// files that killed runs left beside it: the whole directory planned, and every limit checked,
// before anything is written; then the directory and the entries' bytes into a temporary file
// that is flushed to disk and renamed over the older archive only once it is complete. Kept
// entries go by kernel-side copies, a run of neighbouring ones as one range. A file whose length
// changed since it was listed fails the run. Moves the total bar once per entry written. Throws
// QuilmarkError naming the file and the problem; the older archive then stays as it was. Gives
// the new directory.
DatDirectory RewriteArchive(const InputFile& archive, const DatDirectory& directory,
                            const std::vector<RewrittenEntry>& entries, ProgressWindow& progress);

}  // namespace quilmark
