/*
 * Checks the list of recently opened archives as plain path strings: opening one puts it first,
 * drops its earlier mention and cuts the list to five. Paths are compared after "." and ".." are
 * resolved, and upper and lower case differ.
 */
#include <gtest/gtest.h>

#include "archive/recent_archives.h"

namespace quilmark {
namespace {

using List = std::vector<std::string>;

TEST(RecentArchives, TheLastFiveMostRecentFirstEachOnce) {
    const struct {
        List Before;
        std::string Opened;
        List After;
    } cases[] = {
        {{}, "/g/PANZER2.DAT", {"/g/PANZER2.DAT"}},
        {{"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
        {{"/a", "/b", "/c"}, "/b", {"/b", "/a", "/c"}},  // moves up, not in twice
        {{"/a", "/b", "/c", "/d", "/e"}, "/f", {"/f", "/a", "/b", "/c", "/d"}},
        {{"/a", "/b", "/c", "/d", "/e"}, "/e", {"/e", "/a", "/b", "/c", "/d"}},
        {{"/g/PANZER2.DAT"}, "/g/./x/..//PANZER2.DAT", {"/g/PANZER2.DAT"}},
        {{"/g/PANZER2.DAT"}, "/g/panzer2.dat", {"/g/panzer2.dat", "/g/PANZER2.DAT"}},  // two files here
        {{"/a"}, "", {"/a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WithRecentArchive(c.Before, c.Opened), c.After) << c.Opened;
}

// Empty and repeated paths go before the cut to five: "/b/../a" is "/a" again, so "/e" still fits
// and "/f" falls off.
TEST(RecentArchives, AKeptListIsTidied) {
    EXPECT_EQ(TidyRecentArchives({"", "/a", "/b/../a", "/b", "/c", "/d", "/e", "/f"}),
              (List{"/a", "/b", "/c", "/d", "/e"}));
    EXPECT_EQ(TidyRecentArchives({}), List{});
}

}  // namespace
}  // namespace quilmark
