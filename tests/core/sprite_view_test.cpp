#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fake_picture_view.h"
#include "scratch_folder.h"
#include "shared/progress_window.h"
#include "shared/quilmark_error.h"
#include "sprite/icon_grid.h"
#include "sprite/picture_navigation.h"
#include "sprite/sprite_file.h"
#include "sprite_fixtures.h"

namespace quilmark {
namespace {

using testing::EntryIndex;
using testing::FakePictureView;
using testing::Header;
using testing::ScratchFolder;
using testing::SolidPicture;


// Pictures of 18 x 18 pixels get boxes of 300 x 300 screen units at 15 units per pixel.
std::vector<EncodedPicture> SolidPictures(int count, int size = 18) {
    // The colour is the picture's 1-based number modulo 16, so a painted box tells which picture
    // it holds: "555" at the start of a box means picture 5. Colours repeat from picture 17 on. An
    // 18-pixel picture has Cols 17, and (17 + 3) * 15 gives the 300 units.
    std::vector<EncodedPicture> pictures;
    for (int i = 1; i <= count; ++i) pictures.push_back(SolidPicture(size, size, static_cast<std::uint8_t>(i % 16)));
    return pictures;
}

// Fixture that joins a fake view to an archive on disk. The usual order is OpenSprite, then Show,
// then the calls under test, because Show looks the entry up in the directory that opening has
// loaded.
class SpriteViewTest : public ::testing::Test {
protected:
    // The path is kept so that a test can delete the file behind the open archive or look for its
    // name in a message.
    void Open(const std::vector<ArchiveMember>& members) {
        path_ = testing::WriteAndOpenArchive(pv.Module, folder_, members);
    }
    void OpenSprite(const std::vector<std::uint8_t>& entry) { Open(SpriteArchive(entry)); }
    // The sprite must stay the first member: the test of invalid positions reads its offset from
    // Entries[0].
    static std::vector<ArchiveMember> SpriteArchive(const std::vector<std::uint8_t>& entry) {
        return {{"UNIT.SHP", entry}, {"AFTER.TXT", testing::Bytes("after")}};
    }
    // New bytes under the open archive's path; its directory in memory stays.
    void Rewrite(const std::vector<ArchiveMember>& members) {
        folder_.Write("PANZER2.DAT", BuildArchiveBytes(members));
    }
    // Selects the entry by name and starts its first series. Calling it again starts over from
    // picture 1 and also ends a running animation.
    void Show(const std::string& name = "UNIT.SHP") {
        state.SelectedEntry = EntryIndex(pv.Module, name);
        ShowSpriteFile(pv.View);
    }
    const std::string& ArchivePath() const { return path_; }
    // Calls the tick handler directly, whether or not the timer is enabled. Tests use this to
    // deliver ticks that arrive after the animation has stopped.
    void Tick(int times) {
        for (int i = 0; i < times; ++i) AnimationTick(pv.View);
    }

    // Must be declared before the references below, which bind to its members in declaration
    // order. They stay valid when a test swaps pv.Module, since the swap exchanges contents and
    // not objects.
    FakePictureView pv;
    SpriteViewState& state = pv.Module.Sprite;
    testing::FakeGrid& grid = pv.Grid;
    testing::FakeControls& controls = pv.Controls;
    std::vector<std::string>& messages = pv.Messages.Messages;

private:
    ScratchFolder folder_;
    std::string path_;
};

// Top left corner of a box in screen units, with the defaulted comparison that lets EXPECT_EQ
// compare whole lists of places.
struct Place {
    int Left, Top;
    bool operator==(const Place&) const = default;
};

// Places boxes of the given sizes one after another as a series does.
std::vector<Place> PlaceAll(SpriteViewState& state, testing::FakeGrid& grid, const std::vector<std::pair<int, int>>& sizes) {
    // A fresh layout makes the next box the first of a series, so one test can call this
    // repeatedly with different frame sizes. The count of 999 keeps the end of the entry from
    // ending the series.
    state.Layout = GridLayout{};
    state.NextPicture = 1;
    state.PictureCount = 999;
    state.SeriesDone = false;
    std::vector<Place> places;
    for (std::size_t i = 0; i < sizes.size() && !state.SeriesDone; ++i) {
        state.BoxIndex = static_cast<int>(i) + 1;
        state.CurrentPicture = state.NextPicture;
        // PlaceBox works on the box and picture numbers set just above and moves NextPicture on
        // itself, which is why the loop reads that value back instead of counting pictures.
        PlaceBox(state, grid, sizes[i].first, sizes[i].second, Header(1, 1, 0, 0, 1, 1));
        places.push_back({grid.Box(state.BoxIndex).Left, grid.Box(state.BoxIndex).Top});
    }
    return places;
}

// Boxes start at (200, 800) with gaps of 15. The second box lands at 200 + 1000 + 15 = 1215; the
// fifth would need 4260 + 1000 + 15 = 5275, more than 5000, so it opens a new row at 800 + 700 +
// 15 = 1515.
TEST_F(SpriteViewTest, PlaceBoxFillsRowsWithStrictFitTests) {
    grid.FrameWidth = 5000;
    // The tallest box of the first row (700) sets where the second row starts.
    EXPECT_EQ(PlaceAll(state, grid, {{1000, 500}, {1000, 700}, {1000, 300}, {1000, 400}, {1000, 200}}),
              (std::vector<Place>{{200, 800}, {1215, 800}, {2230, 800}, {3245, 800}, {200, 1515}}));

    // A right edge plus gap equal to the frame's width is not inside it.
    grid.FrameWidth = 2230;
    // The second box would end at 1215 + 1000, and with the gap that makes 2230, exactly the
    // frame's width. The test is strictly less than, so the box wraps to 800 + 500 + 15 = 1315.
    EXPECT_EQ(PlaceAll(state, grid, {{1000, 500}, {1000, 500}}), (std::vector<Place>{{200, 800}, {200, 1315}}));

    // The first box of a series always starts the first row, however wide.
    grid.FrameWidth = 500;
    EXPECT_EQ(PlaceAll(state, grid, {{9000, 9000}}), (std::vector<Place>{{200, 800}}));
    EXPECT_TRUE(grid.Box(1).Visible);
}

TEST_F(SpriteViewTest, PlaceBoxEndsTheSeriesWhenTheFrameIsFull) {
    grid.FrameWidth = 1000;
    grid.FrameHeight = 1415;  // 800 + 300 + 15 + 300: a second row would reach the bottom exactly
    // Far above the three boxes used here, so it is the frame's height and not the icon limit that
    // ends the series.
    state.MaxIcons = 300;
    // The returned places are ignored because box 3 gets none. Boxes 1 and 2 stand at 200 and 515;
    // a third at 830 would pass the width of 1000 and has to try a second row.
    PlaceAll(state, grid, {{300, 300}, {300, 300}, {300, 300}});
    EXPECT_TRUE(state.SeriesDone);
    EXPECT_FALSE(state.PictureFits);
    EXPECT_FALSE(grid.Box(3).Visible);
    EXPECT_EQ(state.NextPicture, 3);  // the picture that found no place comes first next time
    EXPECT_EQ(state.LastPictureShown, 2);
    EXPECT_EQ(state.IconData[3].Cols, 1);  // kept even without a place

    grid.FrameHeight = 1416;
    PlaceAll(state, grid, {{300, 300}, {300, 300}, {300, 300}});
    // One unit more is enough: the second row starts at 800 + 300 + 15 = 1115 and its bottom at
    // 1415 is now below 1416. The bottom test counts no gap, unlike the test for the right edge.
    EXPECT_EQ((Place{grid.Box(3).Left, grid.Box(3).Top}), (Place{200, 1115}));
}

TEST_F(SpriteViewTest, SeriesOfAnEntryThatFitsPaintsEveryPicture) {
    OpenSprite(BuildShpEntry({SolidPicture(2, 2, 1), SolidPicture(3, 1, 2), SolidPicture(1, 2, 3)}));
    Show();

    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(grid.Picture(1), "11..\n11..\n....\n....\n");  // (Cols + 3) x (Rows + 3) pixels
    EXPECT_EQ(grid.Picture(2), "222..\n.....\n.....\n");
    EXPECT_EQ(grid.Picture(3), "3..\n3..\n...\n...\n");
    // Picture 1 is 2 pixels wide, so its Cols is 1 and its box (1 + 3) * 15 = 60 units wide. Cols
    // and Rows hold the size less one.
    EXPECT_EQ((Place{grid.Box(2).Left, grid.Box(2).Top}), (Place{200 + 60 + 15, 800}));
    EXPECT_EQ(controls.Text2, "3");
    EXPECT_EQ(controls.Text3, " 1 -  3");
    EXPECT_FALSE(controls.IsEnabled(ViewButton::PrevIcon));
    // Both stepping buttons stay disabled while the grid is shown; they belong to the single view
    // that an animation leaves behind.
    EXPECT_FALSE(controls.IsEnabled(ViewButton::NextIcon));
    EXPECT_EQ(state.BoxesUsed, 3);
    EXPECT_EQ(state.VisibleBox, 1);
    EXPECT_TRUE(messages.empty());

    // Each box is sized, placed and shown before it is painted, and the frame is repainted after
    // each picture (and once when the grid is cleared).
    const std::vector<std::string> firstBox(grid.Log.end() - 12, grid.Log.end() - 8);
    // The three pictures log four steps each, so the last twelve entries are theirs and the first
    // four of those belong to box 1.
    EXPECT_EQ(firstBox, (std::vector<std::string>{"size 1 60 60", "move 1 200 800", "show 1", "paint 1"}));
    EXPECT_EQ(grid.Repaints, 1 + 3);

    EXPECT_EQ(pv.Progress.Log, (std::vector<std::string>{"show", "no bars", "repaint", "hide"}));
    EXPECT_EQ(pv.Progress.Caption, kWorkingCaption);
    EXPECT_EQ(pv.Progress.Message, kWorkingMessage);
}

TEST_F(SpriteViewTest, FullFrameEndsTheSeriesAndNextSeriesResumes) {
    grid.FrameWidth = 1000;
    grid.FrameHeight = 1500;  // two rows of two 300-unit boxes
    OpenSprite(BuildShpEntry(SolidPictures(6)));
    Show();
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ((Place{grid.Box(4).Left, grid.Box(4).Top}), (Place{515, 1115}));
    // One more than the visible boxes: the box that was tried for picture 5 and found no place
    // counts as used. When the entry's end stops the series, as with three pictures above, there
    // is no such extra box.
    EXPECT_EQ(state.BoxesUsed, 5);
    EXPECT_EQ(controls.Text2, "6");
    EXPECT_EQ(controls.Text3, " 1 -  4");

    ShowNextSeries(pv.View);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2}));
    EXPECT_EQ((Place{grid.Box(1).Left, grid.Box(1).Top}), (Place{200, 800}));
    // Box numbers start again at 1 in a new series while picture numbers run on, so box 1 now
    // holds picture 5, the one that found no place before.
    EXPECT_EQ(grid.Picture(1).substr(0, 3), "555");
    EXPECT_EQ(state.FirstPictureShown, 5);
    EXPECT_EQ(controls.Text3, " 5 -  6");

    // The entry's end was reached: another "Next series" does nothing at all.
    const std::size_t progressCalls = pv.Progress.Log.size();
    ShowNextSeries(pv.View);
    EXPECT_EQ(pv.Progress.Log.size(), progressCalls);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2}));
}

TEST_F(SpriteViewTest, MaxIconsEndsTheSeriesAfterThatManyBoxes) {
    OpenSprite(BuildShpEntry(SolidPictures(5, 2)));
    state.MaxIcons = 3;
    Show();
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2, 3}));
    // The picture in the last permitted box has its header kept like the others, so reaching the
    // limit does not cut its handling short.
    EXPECT_EQ(state.IconData[3].Cols, 1);
    EXPECT_EQ(controls.Text3, " 1 -  3");
    ShowNextSeries(pv.View);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(controls.Text3, " 4 -  5");
}

TEST_F(SpriteViewTest, FormatErrorsUseUpABoxAndAPictureNumber) {
    // Header takes rows, columns, column start, row start, column end and row end. A column end of
    // 5 against a Cols of 1 is the format error.
    EncodedPicture faulty{Header(1, 1, 0, 0, 5, 1), {0, 0}};
    faulty.Header.Rows = 1;
    OpenSprite(BuildShpEntry({SolidPicture(2, 2, 1), faulty, SolidPicture(2, 2, 3), faulty}));
    Show();

    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              "Something is rotten in the state of Denmark - fileformat has errors, icon is not displayed. \n"
              "No-of-rows =  1\nRow-start =  0\nRow-end =  1\nNo-of-cols =  1\nCol-start =  0\nCol-end =  5");
    // Box numbers are not closed up: faulty picture 2 used box 2, which stays hidden, and picture
    // 3 appears in box 3.
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 3}));
    EXPECT_EQ(grid.Picture(3).substr(0, 2), "33");
    EXPECT_EQ(state.IconData[2].ColEnd, 0);  // nothing kept for a picture that got no box
    EXPECT_EQ(state.BoxesUsed, 4);
    // The label ends at the last picture shown, 3, although picture 4 was handled too and brings
    // BoxesUsed to 4.
    EXPECT_EQ(controls.Text3, " 1 -  3");

    // The last picture had format errors: NextPicture passed the count while LastPictureShown
    // stayed below it. The last picture has been handled all the same: "Next series" does nothing,
    // however often it is pressed.
    const std::size_t progressCalls = pv.Progress.Log.size();
    for (int press = 0; press < 3; ++press) ShowNextSeries(pv.View);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 3}));
    EXPECT_EQ(controls.Text3, " 1 -  3");
    EXPECT_EQ(pv.Progress.Log.size(), progressCalls);
}

TEST_F(SpriteViewTest, OpeningAnotherArchiveDropsThePictureTable) {
    grid.FrameWidth = 1000;
    // A second row would start at 1115 and end at 1415, beyond 1200, so a series holds two
    // pictures and later ones remain for ShowNextSeries to ask for.
    grid.FrameHeight = 1200;  // one row of two boxes per series
    OpenSprite(BuildShpEntry(SolidPictures(6)));
    Show();
    ASSERT_EQ(controls.Text3, " 1 -  2");

    // Another archive whose first entry is a text where the sprite was: its bytes must never be
    // taken for the pictures of the old table.
    ScratchFolder other;
    testing::WriteAndOpenArchive(pv.Module, other, {{"README.TXT", std::vector<std::uint8_t>(4000, 4)}});
    ShowNextSeries(pv.View);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2}));  // the view keeps what it showed
    EXPECT_EQ(grid.Picture(1).substr(0, 3), "111");
    EXPECT_EQ(controls.Text3, " 1 -  2");

    // An archive that cannot be opened changes nothing: its table stays with the open archive.
    OpenSprite(BuildShpEntry(SolidPictures(6)));
    Show();
    // After the failed open, the next series must carry on with pictures 3 and 4, which shows that
    // the table is dropped on a successful open and not on a mere attempt.
    EXPECT_THROW(OpenArchive(pv.Module, other.File("MISSING.DAT")), QuilmarkError);
    ShowNextSeries(pv.View);
    EXPECT_EQ(controls.Text3, " 3 -  4");
}

// Two kinds of empty picture, neither of them a format error. The first has a column start of 5
// beyond its Cols of 4 and is not painted; the second has a row start of 1 after its row end of 0
// and is painted as background.
TEST_F(SpriteViewTest, EmptyPicturesGetAnEmptyBoxOfTheirSize) {
    const EncodedPicture startBeyondSize{Header(3, 4, 5, 0, 4, 3), {}};
    const EncodedPicture rowStartAfterRowEnd{Header(1, 1, 0, 1, 1, 0), {2, 7, 0}};
    OpenSprite(BuildShpEntry({startBeyondSize, rowStartAfterRowEnd}));
    Show();
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(grid.Box(1).Width, (4 + 3) * 15);
    EXPECT_EQ(grid.Box(1).Height, (3 + 3) * 15);
    EXPECT_EQ(grid.Picture(1), "");  // never painted
    EXPECT_EQ(grid.Picture(2), "....\n....\n....\n....\n");
    EXPECT_EQ(controls.Text3, " 1 -  2");
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpriteViewTest, PictureTableIsReadOncePerEntry) {
    grid.FrameWidth = 1000;
    grid.FrameHeight = 1200;  // one row of two boxes per series
    // An entry begins with an 8-byte header followed by table records of 8 bytes, so the record of
    // picture 3 starts at 8 + 2 * 8 = 24 and that of picture 4 at 32. These are the two ranges
    // swapped below.
    std::vector<std::uint8_t> entry = BuildShpEntry(SolidPictures(4));
    OpenSprite(entry);
    Show();

    // The same archive, but with the table records of pictures 3 and 4 swapped.
    std::swap_ranges(entry.begin() + 8 + 2 * 8, entry.begin() + 8 + 3 * 8, entry.begin() + 8 + 3 * 8);
    // Swapping records leaves the entry's length unchanged, so the offsets in the directory
    // already in memory still fit the rewritten file.
    Rewrite(SpriteArchive(entry));
    ShowNextSeries(pv.View);
    EXPECT_EQ(grid.Picture(1).substr(0, 3), "333");  // still the table of the first series

    Show();  // showing the entry again reads its table afresh
    ShowNextSeries(pv.View);
    EXPECT_EQ(grid.Picture(1).substr(0, 3), "444");
}

TEST_F(SpriteViewTest, InvalidPositionEndsTheSeriesAtThatPicture) {
    // Header and three records take 8 + 3 * 8 = 32 bytes, so the data starts there. Pictures 1 and
    // 3 share it, which leaves picture 2 as the sole obstacle in the table.
    const std::vector<std::uint8_t> first = testing::PictureBytes(SolidPicture(2, 2, 1));
    // Picture 2 lies so far before the archive's start that its 1-based position is negative.
    OpenSprite(testing::ShpEntryWithTable(3, {8 + 3 * 8, -100000, 8 + 3 * 8}, first));
    const std::int64_t entryStart = pv.Module.Archive.DatDirectory.Entries[0].Offset;
    Show();
    const std::string expected = "The adress of the file: UNIT.SHP is invalid. Start offset for the shp-file is: " +
                                 std::to_string(entryStart - 100000 + 1) + ", the picture is not displayed.";
    EXPECT_EQ(messages, (std::vector<std::string>{expected}));
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1}));
    // Box 2 was taken up for the picture with the bad position and counts as used, though it stays
    // hidden.
    EXPECT_EQ(state.BoxesUsed, 2);
    EXPECT_EQ(controls.Text3, " 1 -  1");

    ShowNextSeries(pv.View);  // starts again at the same picture
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], expected);
    // The failing picture is now the first of its series, so the grid is cleared and nothing
    // replaces it. Picture 3 is not reached, because the position error ends the series instead of
    // skipping a picture.
    EXPECT_TRUE(grid.VisibleBoxes().empty());
}

TEST_F(SpriteViewTest, EntriesThatCannotBeShownGiveOneMessageNamingThem) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> entry;
        const char* problem;
    };
    // The box height would be (3000 + 3) * 15 = 45045 units, past the 32767 limit, while the width
    // is an ordinary (1 + 3) * 15 = 60.
    std::vector<std::uint8_t> huge = testing::PictureBytes({Header(3000, 1, 0, 0, 1, 0), {4, 1, 0}});
    const Case cases[] = {
        {"no picture", testing::ShpEntryWithTable(0, {}), "UNIT.SHP: the picture count 0 is out of range (1 to 5000)"},
        {"too many pictures", testing::ShpEntryWithTable(5001, {}), "UNIT.SHP: the picture count 5001 is out of range"},
        {"negative count", testing::ShpEntryWithTable(-3, {}), "UNIT.SHP: the picture count -3 is out of range"},
        {"table past the entry", testing::ShpEntryWithTable(3, {24}), "UNIT.SHP: the picture table of 3 pictures does not fit"},
        {"shorter than a header", testing::Bytes("1.1"), "UNIT.SHP: the entry is too short"},
        {"picture past the entry", testing::ShpEntryWithTable(1, {4000}), "UNIT.SHP: picture 1 lies outside the entry"},
        {"picture in the table", testing::ShpEntryWithTable(1, {4}), "UNIT.SHP: picture 1 lies outside the entry"},
        {"box beyond 16 bits", testing::ShpEntryWithTable(1, {16}, huge),
         "UNIT.SHP: picture 1 needs a box of 60 x 45045 screen units, outside the range 0 to 32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePictureView fresh;
        // Exchanges the module for a new one, so no archive, table or series state carries over
        // between cases. The messages and the grid log live outside the module and are cleared by
        // hand.
        std::swap(pv.Module, fresh.Module);
        messages.clear();
        grid.Log.clear();
        OpenSprite(c.entry);
        Show();
        ASSERT_EQ(messages.size(), 1u);
        // Searching backwards from position 0 can match just at the start, so this checks a
        // prefix: the message must open with the entry's name and the problem, and may go on after
        // it.
        EXPECT_EQ(messages[0].rfind(c.problem, 0), 0u) << messages[0];
        EXPECT_TRUE(grid.VisibleBoxes().empty());
        // Nothing is sized or painted for a picture that cannot be shown: it costs the view nothing.
        EXPECT_EQ(std::count_if(grid.Log.begin(), grid.Log.end(),
                                [](const std::string& step) { return step.starts_with("size") || step.starts_with("paint"); }),
                  0);
        EXPECT_FALSE(pv.Progress.Visible);
    }
}

TEST_F(SpriteViewTest, MessagesShowControlCharactersOfEntryNamesEscaped) {
    // The hex escape in the literal ends at the bracket, which is no hex digit, so the name holds
    // one control character. The message must spell that character out as the four visible
    // characters \x1B.
    Open({{"A\x1B[2J.SHP", testing::ShpEntryWithTable(0, {})}});
    Show("A\x1B[2J.SHP");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("A\\x1B[2J.SHP: the picture count 0", 0), 0u) << messages[0];
}

TEST_F(SpriteViewTest, ArchiveThatCannotBeReadEndsTheSeriesWithAMessage) {
    OpenSprite(BuildShpEntry(SolidPictures(2)));
    // The directory is already in memory, so selecting the entry still works and the failure comes
    // when its bytes are read from disk.
    std::filesystem::remove(ArchivePath());
    Show();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(ArchivePath()), std::string::npos) << messages[0];
    EXPECT_TRUE(grid.VisibleBoxes().empty());
    EXPECT_EQ(controls.Text2, "0");
    EXPECT_FALSE(pv.Progress.Visible);
}

TEST_F(SpriteViewTest, RunningOutOfMemoryEndsTheSeriesWithAMessageNamingTheEntry) {
    OpenSprite(BuildShpEntry(SolidPictures(20, 2)));
    grid.OutOfMemory = true;  // the twelve boxes of the window exist; a thirteenth cannot be made
    Show();
    // Picture 13 is the first to need a box beyond the existing twelve. The pictures before it
    // stay on view and the label covers them, so a shortage ends the series without undoing it.
    EXPECT_EQ(messages, (std::vector<std::string>{"UNIT.SHP: not enough memory to show picture 13; the series ends here"}));
    EXPECT_EQ(grid.VisibleBoxes().size(), 12u);
    EXPECT_EQ(controls.Text2, "20");
    EXPECT_EQ(controls.Text3, " 1 -  12");
    EXPECT_FALSE(pv.Progress.Visible);
}

TEST_F(SpriteViewTest, ArbitraryBytesNeverBreakTheSeries) {
    // The fixed seed gives the same sequence in each run, so a failing round can be reproduced.
    // Adding or reordering draws changes the entries of the rounds that follow.
    std::mt19937 random(7);
    std::vector<std::uint8_t> base = BuildShpEntry(SolidPictures(6, 5));
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> entry = base;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) entry[random() % entry.size()] = static_cast<std::uint8_t>(random());
        // About one entry in four is also cut short, to a length from 0 up to one byte less than
        // before, so an empty entry can occur.
        if (random() % 4 == 0) entry.resize(random() % entry.size());
        FakePictureView fresh;
        std::swap(pv.Module, fresh.Module);
        OpenSprite(entry);
        Show();
        for (int series = 0; series < 3; ++series) ShowNextSeries(pv.View);
    }
    // There is no outcome to compare, since damaged entries may show pictures or messages. Getting
    // here without a crash, a hang or an escaping exception is the result.
    SUCCEED();
}

// Ties go to the even number: 0.25 gives 2.5 and becomes 2, 0.35 gives 3.5 and becomes 4. Zero,
// negative and non-numeric input falls back to 100, while a small positive value such as 0.01 is
// raised to 1 and not rounded to 0.
TEST(AnimationInterval, HundredthsOfASecondRoundedHalfToEven) {
    const std::pair<const char*, int> cases[] = {
        {"10", 100}, {"99", 990}, {".5", 5},   {"0", 100},  {"-5", 100}, {"abc", 100}, {"", 100},
        {"0.25", 2}, {"0.35", 4}, {"1.05", 10}, {"1.15", 12}, {" 7 ", 70}, {"+3", 30},  {"0.01", 1},
    };
    for (const auto& [text, milliseconds] : cases) EXPECT_EQ(AnimationInterval(text), milliseconds) << text;
}

TEST_F(SpriteViewTest, AnimationShowsEachBoxOnceAndStopsAtTheLast) {
    OpenSprite(BuildShpEntry(SolidPictures(40, 2)));
    Show();
    controls.Text4Field = "2";
    StartMotion(pv.View);
    EXPECT_EQ(controls.TimerInterval, 20);
    EXPECT_TRUE(controls.TimerEnabled);
    EXPECT_FALSE(controls.IsEnabled(ViewButton::PrevIcon));
    EXPECT_TRUE(state.SingleView);
    EXPECT_EQ(state.AnimationLast, 40);
    EXPECT_TRUE(grid.VisibleBoxes().empty());
    // Starting hides the boxes and moves them all to the first place, so the pictures appear one
    // after another in the same spot.
    EXPECT_EQ((Place{grid.Box(40).Left, grid.Box(40).Top}), (Place{200, 800}));

    Tick(1);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1}));
    EXPECT_EQ(controls.Text3, " 1");
    Tick(39);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{40}));
    EXPECT_EQ(controls.Text3, " 40");
    EXPECT_TRUE(controls.TimerEnabled);
    // The tick that shows box 40 leaves the timer running; it takes one more, the 41st, to find
    // nothing left and stop.
    Tick(1);
    EXPECT_FALSE(controls.TimerEnabled);
    EXPECT_TRUE(controls.IsEnabled(ViewButton::PrevIcon));
    EXPECT_TRUE(controls.IsEnabled(ViewButton::NextIcon));
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{40}));  // the last picture stays; no loop
}

TEST_F(SpriteViewTest, AnimationOfAFullFrameLeavesOutTheBoxThatFoundNoPlace) {
    grid.FrameWidth = 1000;
    grid.FrameHeight = 1500;
    OpenSprite(BuildShpEntry(SolidPictures(6)));
    Show();
    StartMotion(pv.View);
    EXPECT_EQ(state.AnimationLast, 4);
    // Box 5 was used but holds no picture, so it is outside the animation's range and is not moved
    // to the common place.
    EXPECT_NE((Place{grid.Box(5).Left, grid.Box(5).Top}), (Place{200, 800}));
    // Four ticks show the four placed boxes and the fifth stops the timer.
    Tick(5);
    EXPECT_FALSE(controls.TimerEnabled);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{4}));

    // Stepping may still reach box BoxesUsed, where it was last put, empty.
    ShowNextIcon(pv.View);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{5}));
    EXPECT_EQ(controls.Text3, "5");
}

TEST_F(SpriteViewTest, SteppingStopsAtBothEndsAndOnlyInSingleView) {
    OpenSprite(BuildShpEntry(SolidPictures(3, 2)));
    Show();
    // Enabled by hand, so that the step below has no effect because of grid mode and not because a
    // button is disabled.
    controls.Enabled[ViewButton::PrevIcon] = controls.Enabled[ViewButton::NextIcon] = true;
    ShowNextIcon(pv.View);  // grid mode: nothing
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2, 3}));

    StartMotion(pv.View);
    Tick(4);
    // Box 3 is the last one used, so the step forward changes nothing; stepping does not wrap
    // round to box 1.
    ShowNextIcon(pv.View);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{3}));
    ShowPreviousIcon(pv.View);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{2}));
    EXPECT_EQ(controls.Text3, "2");  // plain form when stepping
    ShowPreviousIcon(pv.View);
    ShowPreviousIcon(pv.View);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1}));
    EXPECT_EQ(controls.Text3, "1");
}

TEST_F(SpriteViewTest, AnimationStopsWhereItIsWhenAskedOrWhenTheGridIsFilledAnew) {
    OpenSprite(BuildShpEntry(SolidPictures(5, 2)));
    // The state wanted after any early stop: timer off, single view kept, stepping enabled and the
    // current box still showing. The label keeps its leading blank because it comes from the
    // animation; stepping writes the number without one.
    const auto expectStoppedAt = [&](int box, const char* text3) {
        EXPECT_FALSE(controls.TimerEnabled);
        EXPECT_FALSE(state.AnimationRunning);
        EXPECT_TRUE(state.SingleView);
        EXPECT_TRUE(controls.IsEnabled(ViewButton::PrevIcon));
        EXPECT_TRUE(controls.IsEnabled(ViewButton::NextIcon));
        EXPECT_EQ(grid.VisibleBoxes(), std::vector<int>{box});
        EXPECT_EQ(state.VisibleBox, box);
        EXPECT_EQ(controls.Text3, text3);
    };

    Show();
    StartMotion(pv.View);
    Tick(2);
    StopAnimation(pv.View);  // Esc
    expectStoppedAt(2, " 2");
    Tick(1);  // a tick still on its way changes nothing
    expectStoppedAt(2, " 2");
    StopAnimation(pv.View);
    expectStoppedAt(2, " 2");

    StartMotion(pv.View);
    Tick(3);
    // StartMotion acts as a toggle: while an animation runs it stops it in place, and once stopped
    // the next call begins again at box 1.
    StartMotion(pv.View);  // the second click
    expectStoppedAt(3, " 3");
    StartMotion(pv.View);
    StartMotion(pv.View);  // before the first tick: box 1
    expectStoppedAt(1, " 1");

    // A new series shows the whole of the entry's grid, not an animation's hole in it.
    StartMotion(pv.View);
    Tick(2);
    Show();
    // Enough ticks to have run through the five boxes several times over; Show has ended the
    // animation, so none of them hides a box.
    Tick(40);
    EXPECT_FALSE(controls.TimerEnabled);
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(controls.Text3, " 1 -  5");
    EXPECT_FALSE(controls.IsEnabled(ViewButton::PrevIcon));
}

TEST_F(SpriteViewTest, StartMotionBeforeAnySpriteShowsNothing) {
    StartMotion(pv.View);
    EXPECT_EQ(controls.TimerInterval, 100);
    // With no boxes to go through, the first tick already ends the animation and enables the
    // buttons as a normal end would.
    Tick(1);
    EXPECT_FALSE(controls.TimerEnabled);
    EXPECT_TRUE(controls.IsEnabled(ViewButton::PrevIcon));
    EXPECT_TRUE(grid.VisibleBoxes().empty());
}

TEST_F(SpriteViewTest, IntervalAndMaximumFieldsWhenTheyLoseTheFocus) {
    // Text that is not a number is replaced by 10, but numbers are kept as typed even when
    // unusable as an interval. AnimationInterval deals with 0 and -5 later by falling back to 100.
    const std::pair<const char*, const char*> intervals[] = {{"ab", "10"}, {"", "10"}, {"-5", "-5"}, {".5", ".5"}, {"0", "0"}};
    for (const auto& [typed, kept] : intervals) {
        controls.Text4Field = typed;
        Text4LostFocus(pv.View);
        EXPECT_EQ(controls.Text4Field, kept) << typed;
    }

    struct Maximum {
        const char* typed;
        int maxIcons;
        const char* field;
    };
    // The order of the rows matters: "x1" is rejected and the field returns to the maximum in
    // force, the 4 that "3.5" left behind. Halves round to even, so 2.5 gives 2, and the field
    // keeps the typed text.
    const Maximum maxima[] = {{"1", 1, "1"}, {"2.5", 2, "2.5"}, {"3.5", 4, "3.5"}, {"x1", 4, "4"}, {"999", 999, "999"}};
    for (const Maximum& m : maxima) {
        controls.Text5Field = m.typed;
        Text5LostFocus(pv.View);
        EXPECT_EQ(state.MaxIcons, m.maxIcons) << m.typed;
        EXPECT_EQ(controls.Text5Field, m.field) << m.typed;
    }
}

TEST_F(SpriteViewTest, MaximumOfOneShowsOnePicturePerSeries) {
    OpenSprite(BuildShpEntry(SolidPictures(3, 2)));
    controls.Text5Field = "1";
    Text5LostFocus(pv.View);
    Show();
    EXPECT_EQ(controls.Text3, " 1 -  1");
    ShowNextSeries(pv.View);
    EXPECT_EQ(controls.Text3, " 2 -  2");
    // The second series reuses box 1 for picture 2, so the visible box is the same although the
    // label has moved on.
    EXPECT_EQ(grid.VisibleBoxes(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace quilmark
