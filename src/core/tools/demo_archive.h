#pragma once

#include <string>
#include <vector>

#include "archive/dat_writer.h"

namespace quilmark {

// The entries of the demo archive, in directory order, which is the order building lists their
// files in: the palette, sprite entries (an animation, a picture larger than the picture frame, a
// few hundred small pictures, an empty picture, a picture with format errors), text entries and
// entries of other kinds, all made here.
std::vector<ArchiveMember> DemoArchiveMembers();

// Writes folder/PANZER2.DAT and returns its path. An archive (or anything else) of that name is
// never replaced: QuilmarkError names it, as it names the file for every other failure.
std::string WriteDemoArchive(const std::string& folder);

}  // namespace quilmark
