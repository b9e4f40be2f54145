#pragma once

#include <string>
#include <vector>

#include "shared/file_system.h"

namespace quilmark {

// The folder a tool works in: the text of the dialog's folder field, with a trailing "/" added
// when it has none (an empty field gives "/", which the rule below refuses).
std::string WorkFolderFromText(const std::string& folderText);

enum class WorkFolderVerdict { Allowed, Refused };

// A work folder is refused when it is the program's own folder or the root of a volume ("/" or a
// mount point). Both are compared as typed and, where the folder exists, as the folder it really
// is, so "/tmp/.." or a link to a volume root is refused like "/" itself.
WorkFolderVerdict CheckWorkFolder(const std::string& workFolder, const std::string& appFolder,
                                  const std::vector<std::string>& volumeRoots = MountedVolumeRoots());

// The three-line refusals of the extraction and the building dialog.
std::string ExtractionFolderRefusedMessage(const std::string& workFolder);
std::string BuildFolderRefusedMessage(const std::string& workFolder);

}  // namespace quilmark
