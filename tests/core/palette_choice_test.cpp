/*
 * Drives the choice of a palette from the list offered to the picture on screen. Each test opens a
 * small archive through the fixture, which works on the archive state inside a fake view.
 * ChoosePalette changes the colours in that state but paints nothing; RepaintInPaletteInUse has to
 * follow before boxes on screen change. Opening an archive ends a choice, and a refused choice
 * leaves the colours as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_state.h"
#include "error_message.h"
#include "fake_picture_view.h"
#include "scratch_folder.h"
#include "sprite/picture_navigation.h"
#include "sprite/picture_series.h"
#include "sprite_fixtures.h"
#include "viewer/entry_selection.h"
#include "viewer/palette_choice.h"
#include "viewer/palette_grid.h"

namespace quilmark {
namespace {

using testing::EntryIndex;
using testing::ErrorMessageOf;
using testing::FakePictureView;
using testing::OneColourPaletteEntry;
using testing::SolidPicture;
using Data = std::vector<std::uint8_t>;


Palette Builtin() {
    Palette colours{};
    LoadBuiltinPalette(colours);
    return colours;
}

class PaletteChoiceTest : public ::testing::Test {
protected:
    // Starts from the built-in colours with no GAME.PAL read, the state the first and third tests
    // depend on.
    PaletteChoiceTest() { LoadBuiltinPalette(archive.Palette); }

    // Gives back the path of the archive written. A second call with another name leaves the first
    // file in place and makes the new archive the open one.
    std::string Open(const std::vector<ArchiveMember>& members, const std::string& name = "PANZER2.DAT") {
        return testing::WriteAndOpenArchive(pv.Module, folder, members, name);
    }
    // Holds three offered palettes and three near misses: SHORT.PAL and BIG.PAL have the wrong
    // size, and RAW.BIN has the right 1024 bytes but not the name. TANK.SHP brings three pictures
    // to paint.
    void OpenWithPalettes() {
        Open({{"GAME.PAL", OneColourPaletteEntry(1, 1, 1)},
              {"NIGHT.PAL", OneColourPaletteEntry(0, 0, 80)},
              {"SHORT.PAL", Data(10, 0)},
              {"BIG.PAL", Data(2048, 0)},
              {"dusk.pal", OneColourPaletteEntry(90, 40, 0)},
              {"TANK.SHP", BuildShpEntry({SolidPicture(2, 2, 1), SolidPicture(2, 2, 2), SolidPicture(2, 2, 3)})},
              {"RAW.BIN", Data(1024, 0)}});
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const OfferedPalette& offered : OfferedPalettes(archive)) labels.push_back(offered.Label);
        return labels;
    }
    // Gives the first label marked as in use, or "(none)" so that a list without a mark fails with
    // a readable text.
    std::string InUse() const {
        for (const OfferedPalette& offered : OfferedPalettes(archive)) {
            if (offered.InUse) return offered.Label;
        }
        return "(none)";
    }
    // Looks the name up in the directory held in memory, so it still answers after the file on
    // disk was rewritten or removed.
    PaletteChoice Entry(const std::string& name) const {
        return {PaletteSource::Entry, EntryIndex(pv.Module, name)};
    }

    FakePictureView pv;
    // Refers into pv, so pv has to be declared before it.
    ArchiveState& archive = pv.Module.Archive;
    testing::ScratchFolder folder;
};

TEST_F(PaletteChoiceTest, OffersGamePalTheBuiltinColoursAndEveryOtherPaletteOf1024Bytes) {
    EXPECT_EQ(Labels(), (std::vector<std::string>{"GAME.PAL", "Built-in palette"}));
    // Before any GAME.PAL was read, the built-in colours are the ones in use.
    EXPECT_FALSE(OfferedPalettes(archive)[0].Enabled);
    EXPECT_EQ(InUse(), "Built-in palette");

    OpenWithPalettes();
    // Entries follow in archive order, and dusk.pal is shown in capitals.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"GAME.PAL", "Built-in palette", "NIGHT.PAL", "DUSK.PAL"}));
    EXPECT_TRUE(OfferedPalettes(archive)[0].Enabled);
    EXPECT_EQ(InUse(), "GAME.PAL");

    // A name met twice carries its entry number; so does a GAME.PAL that opening does not read.
    Open({{"GAME.PAL", OneColourPaletteEntry(1, 1, 1)}, {"A.PAL", OneColourPaletteEntry(2, 2, 2)}, {"A.PAL", OneColourPaletteEntry(3, 3, 3)},
          {"GAME.PAL", OneColourPaletteEntry(4, 4, 4)}, {"\x1B[2J.PAL", OneColourPaletteEntry(5, 5, 5)}});
    // Entry numbers count from 0. The escape character is spelled out as text, so a label cannot
    // carry a control character.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"GAME.PAL", "Built-in palette", "GAME.PAL (entry #0)",
                                                  "A.PAL (entry #1)", "A.PAL (entry #2)", "\\x1B[2J.PAL"}));
    // Of two GAME.PAL entries the later one, entry 3, is the one read; that is why entry 0 is
    // listed separately above.
    EXPECT_EQ(archive.Palette[0], MakeColour(4, 4, 4));
}

TEST_F(PaletteChoiceTest, ChoosingPaintsInTheChosenColoursUntilTheNextArchiveIsOpened) {
    OpenWithPalettes();
    ChoosePalette(archive, Entry("NIGHT.PAL"));
    EXPECT_EQ(archive.Palette[7], MakeColour(0, 0, 80));
    EXPECT_EQ(InUse(), "NIGHT.PAL");
    EXPECT_EQ(PaletteCaptionNote(archive), " (palette: NIGHT.PAL)");
    EXPECT_EQ(archive.PaletteBytes[0], 1) << "the bytes stay those of GAME.PAL";

    // -1 stands where no entry belongs to the source.
    ChoosePalette(archive, {PaletteSource::Builtin, -1});
    EXPECT_EQ(archive.Palette, Builtin());
    EXPECT_EQ(InUse(), "Built-in palette");
    EXPECT_EQ(PaletteCaptionNote(archive), " (palette: built-in)");

    // Going back to GAME.PAL also clears the note, which appears only for a palette other than the
    // usual one.
    ChoosePalette(archive, {PaletteSource::GamePal, -1});
    EXPECT_EQ(archive.Palette[7], MakeColour(1, 1, 1));
    EXPECT_EQ(PaletteCaptionNote(archive), "");

    // Opening returns to GAME.PAL: the new archive's, or the one read last when it has none.
    ChoosePalette(archive, Entry("DUSK.PAL"));
    Open({{"X.SHP", Data(1, 0)}}, "MODGEN.DAT");
    EXPECT_EQ(archive.Palette[7], MakeColour(1, 1, 1));
    EXPECT_EQ(InUse(), "GAME.PAL");
    EXPECT_EQ(PaletteCaptionNote(archive), "");
}

TEST_F(PaletteChoiceTest, WithoutAnyGamePalOpeningReturnsToTheBuiltinColours) {
    Open({{"NIGHT.PAL", OneColourPaletteEntry(0, 0, 80)}});
    ChoosePalette(archive, Entry("NIGHT.PAL"));
    // The new archive has a NIGHT.PAL at the same place, yet the earlier choice is not carried
    // over to it.
    Open({{"NIGHT.PAL", OneColourPaletteEntry(0, 0, 80)}}, "MODGEN.DAT");
    EXPECT_EQ(archive.Palette, Builtin());
    EXPECT_EQ(InUse(), "Built-in palette");
    EXPECT_EQ(PaletteCaptionNote(archive), "");
}

TEST_F(PaletteChoiceTest, RefusalsKeepTheColoursInUse) {
    // The path is needed for the expected messages, and the archive has to be open before it can
    // be asked for.
    const std::string path = [&] {
        OpenWithPalettes();
        return archive.DatPath;
    }();
    const Palette before = archive.Palette;
    EXPECT_EQ(ErrorMessageOf([&] { ChoosePalette(archive, Entry("SHORT.PAL")); }),
              path + ": entry #" + std::to_string(EntryIndex(pv.Module, "SHORT.PAL")) + " is no palette of 1024 bytes");
    // 1024 bytes are not enough: an entry not named as a palette is refused too.
    EXPECT_THROW(ChoosePalette(archive, Entry("RAW.BIN")), QuilmarkError);

    // Written anew by someone else since it was opened: its directory is another.
    folder.Write("PANZER2.DAT", BuildArchiveBytes({{"NIGHT.PAL", OneColourPaletteEntry(9, 9, 9)}}));
    EXPECT_EQ(ErrorMessageOf([&] { ChoosePalette(archive, Entry("NIGHT.PAL")); }),
              path + ": the archive has changed since it was opened; open it again, then choose the palette");
    std::filesystem::remove(path);
    EXPECT_THROW(ChoosePalette(archive, Entry("NIGHT.PAL")), QuilmarkError);
    // Checked once after four refusals, so none of them may have changed the colours on its way to
    // the error.
    EXPECT_EQ(archive.Palette, before);
    EXPECT_EQ(InUse(), "GAME.PAL");
}

TEST_F(PaletteChoiceTest, TheSeriesOnScreenIsPaintedAgainWhereItStands) {
    OpenWithPalettes();
    List1Click(pv.View, EntryIndex(pv.Module, "TANK.SHP"));
    // Puts the series into the single view, which the repaint must not leave.
    StartMotion(pv.View);
    const std::vector<std::string> log = pv.Grid.Log;
    const std::string picture = pv.Grid.Picture(2);

    ChoosePalette(archive, Entry("NIGHT.PAL"));
    pv.Grid.Log.clear();
    RepaintInPaletteInUse(pv.View);
    // Only the three boxes are painted, with no other call to the grid: nothing is laid out or
    // moved again.
    EXPECT_EQ(pv.Grid.Log, (std::vector<std::string>{"paint 1", "paint 2", "paint 3"}));
    for (int box = 1; box <= 3; ++box) EXPECT_EQ(pv.Grid.Box(box).PaintedIn, archive.Palette) << box;
    // The indices in the box are the same as before; only the colours they are painted in differ.
    EXPECT_EQ(pv.Grid.Picture(2), picture);
    EXPECT_TRUE(pv.Module.Sprite.SingleView);
    EXPECT_TRUE(pv.Messages.Messages.empty());

    // Once another archive is open, the pictures on screen are not its own: they stay as painted.
    Open({{"TANK.SHP", Data(1024, 0)}, {"NIGHT.PAL", OneColourPaletteEntry(0, 0, 80)}}, "MODGEN.DAT");
    ChoosePalette(archive, Entry("NIGHT.PAL"));
    pv.Grid.Log.clear();
    RepaintInPaletteInUse(pv.View);
    // The new archive has a TANK.SHP of its own, but 1024 zero bytes in place of the series shown.
    // An empty log proves that the matching name did not lead to a repaint.
    EXPECT_TRUE(pv.Grid.Log.empty());
    EXPECT_TRUE(pv.Messages.Messages.empty());
}

TEST_F(PaletteChoiceTest, ThePaletteChartShowsTheChosenColours) {
    OpenWithPalettes();
    List1Click(pv.View, EntryIndex(pv.Module, "NIGHT.PAL"));
    // Boxes count from 1 and palette indices from 0, so box 8 shows index 7.
    EXPECT_EQ(pv.Grid.Box(8).Background, MakeColour(1, 1, 1));
    ChoosePalette(archive, Entry("DUSK.PAL"));
    RepaintInPaletteInUse(pv.View);
    EXPECT_EQ(pv.Grid.Box(8).Background, MakeColour(90, 40, 0));
    EXPECT_EQ(pv.Grid.Box(8).ToolTip, "Palette #  7 : (red= 90, green= 40, blue= 0)");
    EXPECT_EQ(pv.Grid.VisibleBoxes().size(), 256u);
}

}  // namespace
}  // namespace quilmark
