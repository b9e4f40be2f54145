#pragma once

#include <string>
#include <vector>

#include "archive/archive_state.h"
#include "archive/dat_format.h"
#include "shared/file_system.h"
#include "shared/progress_window.h"
#include "tools/tool_progress.h"

namespace quilmark {

// Why an entry's file name (UTF-8) would not make one plain file inside the work folder: empty,
// "." or "..", or holding a "/" or a "\". Empty when it would.
std::string UnsafeFileNameReason(const std::string& fileName);

// An entry that was not written, and why; or, in RewrittenInPlace, one that was written in an
// unusual way (no Reason then).
struct SkippedEntry {
    int Number = 0;        // 1-based, as the progress text counts
    std::string FileName;  // UTF-8
    std::string Reason;
};

struct ExtractionResult {
    int FilesWritten = 0;
    std::vector<SkippedEntry> Skipped;
    // Files the folder gave no room for a temporary file beside, so they were rewritten in place.
    std::vector<SkippedEntry> RewrittenInPlace;
};

// Writes every entry of the archive at datPath, as its directory (read when it was opened) lists
// it, into workFolder (which ends with "/"): one file per entry, named after the entry, replacing
// a file of that name. Each file appears only complete, through a temporary file. Skipped, and
// named in the result, are entries whose names are no plain file names, that would replace the
// archive being read (compared as files, not names) or a folder, and new names in a folder that
// takes no new file. An existing file in such a folder is rewritten in place instead, and named in
// the result. Temporary files that killed runs left in the folder are removed first. Drives the
// progress window the whole time and closes it at the end, also when it fails. Checks first that
// the folder exists and that the archive still has the directory it was opened with. Throws
// QuilmarkError naming the file and the problem; the file being written then is removed (an older
// file of its name stays as it was), the files finished before it stay.
ExtractionResult ExtractAll(const DatDirectory& directory, const std::string& datPath, const std::string& workFolder,
                            ProgressWindow& progress);

// The message at the end of a run, naming the skipped entries and the files rewritten in place.
std::string ExtractionFinishedMessage(const std::string& datPath, const std::string& workFolder,
                                      const ExtractionResult& result);

// The extraction button: the folder rule, then ExtractAll, and the message to show.
ToolReport RunExtraction(const ArchiveState& archive, const std::string& folderText, const std::string& appFolder,
                         ProgressWindow& progress, const std::vector<std::string>& volumeRoots = MountedVolumeRoots());

}  // namespace quilmark
