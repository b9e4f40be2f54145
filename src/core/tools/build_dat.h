#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/dat_format.h"
#include "shared/file_system.h"
#include "shared/progress_window.h"
#include "tools/folder_files.h"
#include "tools/tool_progress.h"

namespace quilmark {

struct BuildResult {
    std::string ArchivePath;
    std::string ArchiveName;  // newDatName, or the older archive's spelling of it
    int Files = 0;
    std::int64_t Length = 0;
    std::vector<LeftOutFile> NotPacked;  // FIFOs, sockets, devices and broken links of the folder
};

// The Latin-1 name an archive stores a file under, by FileNameAsLatin1. Throws QuilmarkError,
// naming shownFile, for a name with a character beyond Latin-1.
std::string ArchivableName(const std::string& fileName, const std::string& shownFile);

// True for the older archive that a build of newDatName replaces: the same name in any letter case.
bool IsOlderArchiveName(const std::string& fileName, const std::string& newDatName);

// Packs every file of workFolder (which ends with "/") into workFolder + newDatName, in the order
// of ListFolderFiles, leaving out an older archive of that name in any letter case. Where the
// folder holds such an older archive only in another letter case (panzer2.dat), the new archive
// replaces it under that spelling. What is neither a file nor a folder (a FIFO, a socket, a
// device, a link to one or to nothing) is not packed and is named in the result. Temporary files
// that killed runs left in the folder are removed first. First pass: each file's length
// and the whole directory, with every limit checked before anything is written. Second pass: the
// directory, then each file's bytes, into a hidden temporary file that replaces the older archive
// only once it is complete and flushed to disk. A file whose size changed between the passes fails
// the build. Drives the progress window and closes it at the end, also when it fails. Throws
// QuilmarkError naming the file and the problem; the older archive then stays as it was.
BuildResult BuildDat(const std::string& workFolder, const std::string& newDatName, ProgressWindow& progress);

// The message at the end of a run; archiveName is the name the archive was written under, when it
// kept the older archive's spelling. It names the files that were not packed, and why.
std::string BuildFinishedMessage(const std::string& workFolder, const std::string& newDatName,
                                 const std::string& archiveName = {}, const std::vector<LeftOutFile>& notPacked = {});

// The building button: the folder rule, then BuildDat, and the message to show; files that were
// not packed count as skipped.
ToolReport RunBuild(const std::string& folderText, const std::string& newDatName, const std::string& appFolder,
                    ProgressWindow& progress, const std::vector<std::string>& volumeRoots = MountedVolumeRoots());

}  // namespace quilmark
