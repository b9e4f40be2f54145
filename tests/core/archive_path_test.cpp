/*
 * Looks up an archive name in a scratch folder and checks the returned path: an exact match comes
 * first, then one that differs in case, and otherwise the name as asked.
 */
#include <gtest/gtest.h>

#include "archive/archive_path.h"
#include "scratch_folder.h"

namespace quilmark {
namespace {

using testing::ScratchFolder;

TEST(ArchivePath, NameIsMatchedWithoutRegardToCase) {
    ScratchFolder folder;
    EXPECT_EQ(ArchivePathInFolder(folder.Path(), "PANZER2.DAT"), folder.File("PANZER2.DAT"));  // none: the asked name
    folder.Write("panzer2.dat", "x");
    EXPECT_EQ(ArchivePathInFolder(folder.Path(), "PANZER2.DAT"), folder.File("panzer2.dat"));
    EXPECT_EQ(ArchivePathInFolder(folder.Path() + "/", "PANZER2.DAT"), folder.File("panzer2.dat"));
    // Both spellings now exist side by side, which needs a file system that tells case apart.
    folder.Write("PANZER2.DAT", "x");
    EXPECT_EQ(ArchivePathInFolder(folder.Path(), "PANZER2.DAT"), folder.File("PANZER2.DAT"));  // exact wins
    EXPECT_EQ(ArchivePathInFolder(folder.Path(), "MODGEN.DAT"), folder.File("MODGEN.DAT"));
}

TEST(ArchivePath, RootFolderGetsASingleSeparator) {
    EXPECT_EQ(ArchivePathInFolder("/", "NO-SUCH-ARCHIVE.DAT"), "/NO-SUCH-ARCHIVE.DAT");
}

}  // namespace
}  // namespace quilmark
