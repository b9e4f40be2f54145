/*
 * Checks what clicks, double-clicks and the other viewer commands do to the form, the boxes and
 * the messages, without a real window. A fake view records captions, box contents and messages. A
 * test writes and opens a small archive in a scratch folder, calls the viewer functions with a
 * list line, then reads the records. The archive has to be open before a line is looked up, since
 * a line is an index into its directory.
 */
#include <gtest/gtest.h>

#include "fake_picture_view.h"
#include "scratch_folder.h"
#include "shared/progress_window.h"
#include "sprite/picture_navigation.h"
#include "sprite_fixtures.h"
#include "viewer/entry_kind.h"
#include "viewer/entry_selection.h"
#include "viewer/icon_data.h"

namespace quilmark {
namespace {

using testing::Bytes;
using testing::EntryIndex;
using testing::FakePictureView;
using testing::SolidPicture;

TEST(EntryKind, DecidedByTheNameAlone) {
    // Case and outer blanks do not matter to an extension, so " GAME.PAL  " is a palette. The dot
    // is needed, nothing may follow, and a blank inside spoils it. 000DATUP.000 has to match as a
    // whole name in capitals.
    const std::pair<const char*, EntryKind> cases[] = {
        {"TANK.SHP", EntryKind::Sprite},    {"tank.Shp", EntryKind::Sprite},  {" GAME.PAL  ", EntryKind::Palette},
        {".pal", EntryKind::Palette},        {"README.TXT", EntryKind::Text},  {"000DATUP.000", EntryKind::Text},
        {"000datup.000", EntryKind::Other},  {"SHP", EntryKind::Other},        {"", EntryKind::Other},
        {"TANK.SHPX", EntryKind::Other},     {"A.TX T", EntryKind::Other},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(KindOfEntry(name), kind) << name;
}

class ViewerTest : public ::testing::Test {
protected:
    // Slots are filled from 1, and IconNameCount covers the last one used. Slots 2 and 3 both fit
    // the stem of TANK.SHP, as blanks and case do not count; the lower slot wins.
    ViewerTest() {
        IconNameTable& table = pv.Module.Program.IconNameTable;
        table.Slots[1] = {"readme", "not this one"};
        table.Slots[2] = {" tank ", "  Heavy tank\xE9  "};  // Latin-1 é
        table.Slots[3] = {"TANK", "the second match"};
        table.Slots[4] = {"", "no stem"};
        table.IconNameCount = 4;
    }
    void Open(const std::vector<ArchiveMember>& members) { testing::WriteAndOpenArchive(pv.Module, folder, members); }
    // A sprite of three pictures, a palette, a text, an unknown extension and a name without a
    // dot. The palette is 256 colours of 4 bytes, hence 1024.
    void OpenDefault() {
        Open({{"TANK.SHP", BuildShpEntry({SolidPicture(2, 2, 1), SolidPicture(2, 2, 2), SolidPicture(2, 2, 3)})},
              {"GAME.PAL", std::vector<std::uint8_t>(1024, 0)},
              {"NOTES.TXT", Bytes("one\r\ntwo")},
              {"MAP.BIN", Bytes("xyz")},
              {"README", Bytes("?")}});
    }
    int Line(const std::string& name) { return EntryIndex(pv.Module, name); }

    // Has to stand before the references below: they bind to its parts, and members are
    // initialised in order of declaration.
    FakePictureView pv;
    testing::ScratchFolder folder;
    testing::FakeGrid& grid = pv.Grid;
    testing::FakeControls& controls = pv.Controls;
    std::vector<std::string>& messages = pv.Messages.Messages;
};

TEST_F(ViewerTest, ClickOnASpriteShowsItsFirstSeriesAndNamesIt) {
    OpenDefault();
    controls.Text6Visible = true;
    List1Click(pv.View, Line("TANK.SHP"));

    // The caption is set twice, first to the bare name, then with the trimmed icon name, whose
    // Latin-1 byte E9 has become the UTF-8 pair C3 A9.
    EXPECT_EQ(controls.FrameCaptions, (std::vector<std::string>{"TANK.SHP", "TANK.SHP - Heavy tank\xC3\xA9"}));
    EXPECT_FALSE(controls.Text6Visible);
    EXPECT_EQ(pv.Module.Sprite.SelectedEntry, Line("TANK.SHP"));
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(controls.Text2, "3");
    EXPECT_EQ(controls.Text3, " 1 -  3");
    EXPECT_TRUE(controls.IsEnabled(ViewButton::StartMotion));
    for (int box = 1; box <= 12; ++box) EXPECT_EQ(grid.Box(box).ToolTip, kBoxToolTip);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewerTest, OtherEntriesAreNamedButNotShown) {
    OpenDefault();
    List1Click(pv.View, Line("MAP.BIN"));
    EXPECT_EQ(messages, (std::vector<std::string>{"This is not a shp image, I haven't got to display this yet... MAP.BIN"}));
    EXPECT_EQ(controls.Caption(), "MAP.BIN");

    // Without a "." the stem is empty, and an empty key matches it.
    List1Click(pv.View, Line("README"));
    EXPECT_EQ(controls.Caption(), "README - no stem");

    // The last, empty line belongs to the end record.
    messages.clear();
    List1Click(pv.View, pv.Module.Archive.DatDirectory.RecordCount - 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"This is not a shp image, I haven't got to display this yet... "}));
    EXPECT_EQ(controls.FrameCaptions.end()[-2], "");
    EXPECT_EQ(controls.Caption(), " - no stem");
}

TEST_F(ViewerTest, TextEntriesShowWholeInText6) {
    // Longer than 32767, the most a signed 16-bit length can hold; the final z shows that the end
    // was not cut off.
    std::vector<std::uint8_t> longText(40000, 'a');
    longText.back() = 'z';
    // The NUL must not end the text: it is shown as a blank.
    Open({{"NOTES.TXT", {'o', 'n', 'e', '\0', 0xE9, '\r', '\n', 't'}},
          {"LONG.TXT", longText},
          {"EMPTY.TXT", {}},
          {"000DATUP.000", Bytes("x")}});
    List1Click(pv.View, Line("NOTES.TXT"));
    EXPECT_TRUE(controls.Text6Visible);
    EXPECT_EQ(controls.Text6, "one \xC3\xA9\r\nt");
    EXPECT_FALSE(pv.Progress.Visible);  // the working text waits in the hidden window
    EXPECT_EQ(pv.Progress.Caption, kWorkingCaption);

    List1Click(pv.View, Line("LONG.TXT"));
    EXPECT_EQ(controls.Text6.size(), 40000u);
    EXPECT_EQ(controls.Text6.back(), 'z');
    // Follows a long text, so the empty entry has to replace what was shown.
    List1Click(pv.View, Line("EMPTY.TXT"));
    EXPECT_EQ(controls.Text6, "");
    List1Click(pv.View, Line("000DATUP.000"));
    EXPECT_EQ(controls.Text6, "x");
    EXPECT_TRUE(messages.empty());

    // The double-click after the click on the same line.
    List1DoubleClick(pv.View, Line("000DATUP.000"));
    EXPECT_EQ(messages, (std::vector<std::string>{"This is not a shp image, I haven't got to display this yet... 000DATUP.000"}));
}

TEST_F(ViewerTest, PaletteChartPositionsAndToolTips) {
    OpenDefault();
    // The entry itself holds zeros, so the tool-tip expected for box 18 has to come from the
    // palette in memory.
    pv.Module.Archive.Palette[17] = MakeColour(252, 84, 0);
    List1Click(pv.View, Line("GAME.PAL"));
    // Twelve boxes exist from the start, so 244 are added.
    EXPECT_EQ(grid.Created, 256 - 12);
    EXPECT_EQ(pv.Module.Sprite.BoxesLoaded, 256);
    EXPECT_EQ(controls.Text2, "256");
    EXPECT_EQ(controls.Text3, "palette 0 - 255");

    struct Cell {
        int colour, left, top;
    };
    // Sixteen colours to a row, 440 apart across and 300 down. Colour 255 is column 15, row 15:
    // 440 + 15 * 440 = 7040 and 800 + 15 * 300 = 5300.
    for (const Cell& cell : {Cell{0, 440, 800}, Cell{15, 7040, 800}, Cell{16, 440, 1100}, Cell{255, 7040, 5300}}) {
        const testing::FakeBox& box = grid.Box(cell.colour + 1);
        EXPECT_EQ(box.Left, cell.left) << cell.colour;
        EXPECT_EQ(box.Top, cell.top) << cell.colour;
        EXPECT_EQ(box.Width, 400);
        EXPECT_EQ(box.Height, 260);
        EXPECT_TRUE(box.Visible);
        EXPECT_EQ(box.Background, pv.Module.Archive.Palette[static_cast<std::size_t>(cell.colour)]);
    }
    EXPECT_EQ(grid.Box(18).ToolTip, "Palette #  17 : (red= 252, green= 84, blue= 0)");
    EXPECT_EQ(grid.VisibleBoxes().size(), 256u);

    // The double-click shows nothing more; a second chart creates no boxes.
    List1DoubleClick(pv.View, Line("GAME.PAL"));
    List1Click(pv.View, Line("GAME.PAL"));
    EXPECT_EQ(grid.Created, 256 - 12);
    EXPECT_TRUE(messages.empty());

    // A sprite afterwards gives the boxes back their tool-tip and background, and hides the chart.
    List1Click(pv.View, Line("TANK.SHP"));
    EXPECT_EQ(grid.Box(200).ToolTip, kBoxToolTip);
    EXPECT_TRUE(grid.Box(200).ButtonFace);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ViewerTest, DoubleClickOnASpriteShowsItAgainWithoutTouchingTheCaption) {
    OpenDefault();
    List1Click(pv.View, Line("TANK.SHP"));
    const std::size_t captions = controls.FrameCaptions.size();
    // Box 3 shows the same picture before and after, so the count of clears is what tells a redraw
    // from leftovers.
    const int clears = grid.Box(3).Clears;
    List1DoubleClick(pv.View, Line("TANK.SHP"));
    EXPECT_EQ(controls.FrameCaptions.size(), captions);
    EXPECT_GT(grid.Box(3).Clears, clears);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::count(pv.Progress.Log.begin(), pv.Progress.Log.end(), "show"), 2);
}

TEST_F(ViewerTest, NextSeriesGoesOnWithTheSpriteAfterAPaletteWasShown) {
    OpenDefault();
    // Text5 sets how many pictures make a series, and leaving the field applies it before the
    // click builds the first one.
    controls.Text5Field = "2";
    Text5LostFocus(pv.View);
    List1Click(pv.View, Line("TANK.SHP"));
    List1Click(pv.View, Line("GAME.PAL"));
    // The first series was pictures 1 and 2. The palette in between must not reset that place, so
    // picture 3 comes next, alone in box 1.
    ShowNextSeries(pv.View);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1}));
    EXPECT_EQ(grid.Picture(1).substr(0, 2), "33");
    EXPECT_EQ(controls.Text3, " 3 -  3");
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewerTest, IconDataOfABox) {
    // Takes the header of a 2 by 2 picture and moves its first column to -2, to check that a
    // negative value is printed with its sign.
    EncodedPicture negative{{}, {4, 5, 0, 0}};
    negative.Header = SolidPicture(2, 2, 1).Header;
    negative.Header.ColStart = -2;
    Open({{"TANK.SHP", BuildShpEntry({SolidPicture(4, 3, 1), SolidPicture(2, 2, 2), negative})},
          {"GAME.PAL", std::vector<std::uint8_t>(1024, 0)}});
    controls.Text5Field = "2";
    Text5LostFocus(pv.View);
    List1Click(pv.View, Line("TANK.SHP"));
    ShowNextSeries(pv.View);  // box 1 now holds picture 3

    ShowIconData(pv.View, 1, Line("TANK.SHP"));
    EXPECT_TRUE(pv.Progress.Visible);
    EXPECT_EQ(pv.Progress.Caption, "Icon-data for picture number:  1, on this screen.");
    // Sizes are given as the highest index, so 2 columns read as 1. Box 1 is picture 3 of the
    // entry, because the series before it held two.
    EXPECT_EQ(pv.Progress.Message,
              "Number of cols(0-#)         :  1\r"
              "Number of rows(0-#)         :  1\r"
              "First column with data      : -2\r"
              "Last column with data       :  1\r"
              "First row with data         :  0\r"
              "Last row with data          :  1\r"
              "\r"
              "Icon-number in shp-file     :  3\r"
              "SHP-Startpos in Panzer2.dat :  " + std::to_string(pv.Module.Archive.DatDirectory.Entries[0].Offset) + "\r"
              "\r"
              "Click >HERE< to make this message disappear...");
}

TEST_F(ViewerTest, IconDataOnlyForASelectedSpriteEntry) {
    // A name stored in lower case and filled up with NULs still counts as ".SHP".
    std::vector<std::uint8_t> archive = BuildArchiveBytes(
        {{"TANK.SHP", BuildShpEntry({SolidPicture(2, 2, 1)})}, {"GAME.PAL", std::vector<std::uint8_t>(1024, 0)}});
    // The first name starts at byte 8, after the 4-byte record count and the 4 bytes that lead its
    // record; TANK.SHP is eight characters long.
    for (int i = 0; i < 8; ++i) archive[8 + i] = static_cast<std::uint8_t>(std::tolower(archive[8 + i]));
    OpenArchive(pv.Module.Archive, folder.Write("PANZER2.DAT", archive));
    // Stops here if the patched bytes were not the name, since the rest would then prove nothing.
    ASSERT_EQ(ListText(pv.Module.Archive.DatDirectory.Entries[0]), "tank.shp");
    List1Click(pv.View, 0);
    ShowIconData(pv.View, 1, 0);
    EXPECT_EQ(pv.Progress.Caption, "Icon-data for picture number:  1, on this screen.");

    for (int line : {1, -1}) {  // the palette entry, and no line after another archive was opened
        // The call above filled the window, so it is emptied first to show that a refused line
        // leaves it alone.
        pv.Progress.Caption.clear();
        pv.Progress.Visible = false;
        ShowIconData(pv.View, 1, line);
        EXPECT_FALSE(pv.Progress.Visible) << line;
        EXPECT_EQ(pv.Progress.Caption, "") << line;
    }
}

}  // namespace
}  // namespace quilmark
