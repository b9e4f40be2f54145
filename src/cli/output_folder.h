#pragma once

#include <string>

namespace quilmark::cli {

// Makes the folder a verb writes into, with any missing parents; an existing folder is fine.
// Throws QuilmarkError naming the folder.
void MakeOutputFolder(const std::string& folder);

}  // namespace quilmark::cli
