/*
 * Opens an archive into the shared state; the picture table goes only after opening has succeeded.
 */
#include "module1.h"

namespace quilmark {

void OpenArchive(Module1& module, const std::string& datPath, const DirectoryRecordCallback& onRecord) {
    OpenArchive(module.Archive, datPath, onRecord);
    module.Sprite.DropPictureTable();
}

}  // namespace quilmark
