#pragma once

#include <string>
#include <vector>

#include "archive/dat_writer.h"

namespace quilmark {

// The entries of the demo archive, in directory order: the palette, sprite entries (an
// animation, a picture larger than the picture frame, a few hundred small pictures, an empty
// picture, a picture with format errors), text entries and entries of other kinds, all made here.
std::vector<ArchiveMember> DemoArchiveMembers();

// Writes folder/PANZER2.DAT, replacing an older one, and returns its path. Throws QuilmarkError
// naming the file.
std::string WriteDemoArchive(const std::string& folder);

}  // namespace quilmark
