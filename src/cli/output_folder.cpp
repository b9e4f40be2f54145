/*
 * Creates a folder and turns each way this can fail into a QuilmarkError.
 */
#include "cli/output_folder.h"

#include <filesystem>

#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark::cli {

void MakeOutputFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw QuilmarkError(ShownName(folder) + ": cannot create the folder: " + SystemErrorText(error.value()));
    // Looks at the result itself, so that a path naming something other than a folder is refused
    // too.
    if (!std::filesystem::is_directory(folder)) throw QuilmarkError(NotAFolderMessage(folder));
}

}  // namespace quilmark::cli
