#pragma once

#include <string>
#include <vector>

#include "archive/dat_format.h"

namespace quilmark {

// The entry's file name up to its first ".", as UTF-8. A "/" would lead out of the folder and
// becomes "_"; a name with nothing before its "." gets the stem "unnamed".
std::string FileStem(const DatEntry& entry);

// "<stem>_<NNNN>.png", the picture number with at least four digits.
std::string PictureFileName(const std::string& stem, int number);

// "<stem>.json"
std::string ManifestFileName(const std::string& stem);

// A folder name for each stem, in order: the stem itself unless an earlier one has it (letter case
// aside, so that the folders stay apart on any file system), else the stem with "-2", "-3", ...,
// the first that neither an earlier folder nor any stem has.
std::vector<std::string> DistinctFolderNames(const std::vector<std::string>& stems);

}  // namespace quilmark
