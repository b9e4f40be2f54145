/*
 * Writes icon list files into a scratch folder, loads them into a table and looks names up in it.
 * Slots are numbered from 1 and follow the line numbers of the file, so a line that cannot be used
 * leaves a blank slot instead of moving the later ones. A lookup searches the slots up to the
 * table's count and gives the lowest match, and a blank slot matches an empty name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scratch_folder.h"
#include "viewer/icon_name_table.h"

namespace quilmark {
namespace {

using testing::ScratchFolder;

// Each call replaces the list file in the folder, so a table has to be loaded before the next one
// is written.
IconNameTable TableFrom(const ScratchFolder& folder, std::string_view fileBytes) {
    folder.Write(kIconListFileName, fileBytes);
    return LoadIconNames(folder.Path());
}

TEST(IconNameTable, MissingOrEmptyFileGivesOneBlankSlot) {
    ScratchFolder folder;
    // The elements of a braced list are evaluated from left to right, so the first load finds no
    // file and only then does TableFrom write the empty one.
    for (const IconNameTable& table : {LoadIconNames(folder.Path()), TableFrom(folder, "")}) {
        EXPECT_EQ(table.IconNameCount, 1);
        EXPECT_EQ(table.Slots[1].IconKey, "");
        EXPECT_EQ(table.Slots[1].IconText, "");
        EXPECT_EQ(FindIconName(table, "TANK"), std::nullopt);
        // A name without "." has an empty stem, and the blank slot 1 matches it.
        EXPECT_EQ(FindIconName(table, ""), 1);
    }
}

TEST(IconNameTable, LinesSplitAtTheFirstSemicolonAndKeepTheirNumbers) {
    ScratchFolder folder;
    const IconNameTable table = TableFrom(folder,
                                          "  tank ; Tiger; early \r\n"  // 1
                                          "no separator\r\n"            // 2: blank, still counted
                                          "\r\n"                        // 3: blank
                                          "JEEP;Willys\r"               // 4: a lone CR ends a line
                                          "half\ntrack;Lone LF\r\n"     // 5: a lone LF is part of the key
                                          ";empty key\r\n"              // 6
                                          "TANK;second\r\n"             // 7
                                          "last;no line end");          // 8
    EXPECT_EQ(table.IconNameCount, 8);
    EXPECT_EQ(table.Slots[1].IconKey, "tank");
    // Only the first semicolon separates; later ones belong to the text. Blanks around key and
    // text are dropped, and the key keeps its case.
    EXPECT_EQ(table.Slots[1].IconText, "Tiger; early");
    EXPECT_EQ(table.Slots[2].IconKey, "");
    EXPECT_EQ(table.Slots[2].IconText, "");
    EXPECT_EQ(table.Slots[4].IconText, "Willys");
    EXPECT_EQ(table.Slots[5].IconKey, "half\ntrack");
    EXPECT_EQ(table.Slots[6].IconText, "empty key");
    EXPECT_EQ(table.Slots[8].IconText, "no line end");

    EXPECT_EQ(FindIconName(table, "TANK"), 1);  // lower line number wins over slot 7
    // The name looked up is trimmed and compared without regard to case, just as the blanks around
    // the key were dropped.
    EXPECT_EQ(FindIconName(table, " Tank "), 1);
    EXPECT_EQ(FindIconName(table, "jeep"), 4);
    EXPECT_EQ(FindIconName(table, "LAST"), 8);
    EXPECT_EQ(FindIconName(table, ""), 2);  // the first blank slot inside the count
    // The whole key has to match, not its first line.
    EXPECT_EQ(FindIconName(table, "HALF"), std::nullopt);
    // The text after the semicolon is never searched.
    EXPECT_EQ(FindIconName(table, "TIGER"), std::nullopt);
}

TEST(IconNameTable, SlotsBeyondTheCountAreNotSearched) {
    ScratchFolder folder;
    const IconNameTable table = TableFrom(folder, "A;1\r\nB;2\r\n");
    EXPECT_EQ(table.IconNameCount, 2);
    EXPECT_EQ(FindIconName(table, ""), std::nullopt);  // slots 3.. are blank but not searched
}

TEST(IconNameTable, LinesPast32000AreIgnored) {
    ScratchFolder folder;
    std::string bytes;
    // Five lines more than there are slots, so K32001 does stand in the file and is missed only
    // because loading stops.
    for (int line = 1; line <= kIconNameSlots + 5; ++line) bytes += "K" + std::to_string(line) + ";T\r\n";
    const IconNameTable table = TableFrom(folder, bytes);
    EXPECT_EQ(table.IconNameCount, kIconNameSlots);
    EXPECT_EQ(table.Slots[kIconNameSlots].IconKey, "K32000");
    EXPECT_EQ(FindIconName(table, "K32001"), std::nullopt);
}

// The bound applies to the line without its line end: "KEY;" and the filling make exactly
// kMaxIconLineBytes, while "LONG;" with the same filling is one byte over.
TEST(IconNameTable, ALineLongerThanTheBoundLeavesItsSlotBlankAndKeepsItsNumber) {
    const std::string longest = "KEY;" + std::string(kMaxIconLineBytes - 4, 'x');
    const std::string tooLong = "LONG;" + std::string(kMaxIconLineBytes - 4, 'x');
    // An overlong line counts even when it is the last and has no line end. The final case runs
    // several times past the bound and ends in a lone CR, so the rest of such a line must be
    // skipped, not read as new lines.
    const struct {
        std::string Bytes;
        int Count;
        std::optional<int> FoundKey;  // the slot "KEY" is found in
        std::optional<int> FoundLong;
    } cases[] = {
        {longest + "\r\n", 1, 1, std::nullopt},
        {tooLong + "\r\nKEY;after\r\n", 2, 2, std::nullopt},
        {"KEY;before\r\n" + tooLong, 2, 1, std::nullopt},  // the last line, without a line end
        {tooLong + std::string(3 * kMaxIconLineBytes, ';') + "\rKEY;x", 2, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const IconNameTable table = TableFrom(folder, c.Bytes);
        // The size names the case on failure; the content itself would flood the output.
        EXPECT_EQ(table.IconNameCount, c.Count) << c.Bytes.size();
        EXPECT_EQ(FindIconName(table, "KEY"), c.FoundKey) << c.Bytes.size();
        EXPECT_EQ(FindIconName(table, "LONG"), c.FoundLong) << c.Bytes.size();
    }
    ScratchFolder folder;
    // At the bound nothing is cut: everything after the four bytes of "KEY;" is kept.
    EXPECT_EQ(TableFrom(folder, longest).Slots[1].IconText.size(), kMaxIconLineBytes - 4);
}

TEST(IconNameTable, AFolderNamedLikeTheFileIsNoFile) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.File(kIconListFileName));
    // The result is the same as for a missing file: one blank slot and no error.
    EXPECT_EQ(LoadIconNames(folder.Path()).IconNameCount, 1);
}

}  // namespace
}  // namespace quilmark
