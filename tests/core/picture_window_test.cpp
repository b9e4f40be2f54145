/*
 * Tests the picture window from its geometry up to its texts, without a real window. Magnifier
 * turns zoom, scroll position and viewport size into an origin and maps viewport points back to
 * picture pixels. RenderMagnified is then held to that same mapping, pixel by pixel.
 * PictureWindowState reads pictures from an archive on disk and owns a Magnifier, so its tests
 * write real archives, and some replace or delete the file between steps. The last test covers
 * which picture of the main grid belongs to a box.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/dat_writer.h"
#include "picture/grid_picture.h"
#include "picture/magnified_image.h"
#include "picture/magnifier.h"
#include "picture/picture_window_state.h"
#include "scratch_folder.h"
#include "shared/quilmark_error.h"
#include "sprite/colour_surface.h"
#include "sprite_fixtures.h"

namespace quilmark {

// Lets GoogleTest print a point in a failure. It is found through the namespace of PicturePoint,
// so it has to stay outside the unnamed namespace below.
void PrintTo(const PicturePoint& point, std::ostream* out) { *out << "(" << point.Column << ", " << point.Row << ")"; }

namespace {

using testing::Header;
using testing::ScratchFolder;
using testing::SolidPicture;

// Magnifier

TEST(MagnifierTest, ZoomStaysWithinOneToSixteen) {
    Magnifier view;
    view.SetPictureSize(10, 10);
    view.SetViewportSize(100, 100);
    // The result tells whether the zoom changed: at 1 there is nothing below to go to.
    EXPECT_FALSE(view.ZoomOut());
    EXPECT_EQ(view.Zoom(), 1);
    // 40 is cut to 16 instead of refused, and since 16 differs from 1 the call reports a change.
    EXPECT_TRUE(view.SetZoom(40, 0, 0));
    EXPECT_EQ(view.Zoom(), 16);
    EXPECT_FALSE(view.ZoomIn());
}

TEST(MagnifierTest, SmallPicturesStandInTheMiddle) {
    Magnifier view;
    view.SetPictureSize(10, 6);
    view.SetViewportSize(101, 50);
    view.SetZoom(3, 0, 0);
    // At 3 x the picture takes 30 x 18 device pixels, so it starts at (35, 16); the odd pixel left
    // over in the width goes to the right.
    EXPECT_EQ(view.OriginX(), (101 - 30) / 2);
    EXPECT_EQ(view.OriginY(), (50 - 18) / 2);
    EXPECT_EQ(view.MaxScrollX(), 0);
    EXPECT_EQ(view.PixelAt(view.OriginX(), view.OriginY()), (PicturePoint{0, 0}));
    // The last device pixel of the picture: 29 / 3 is column 9 and 17 / 3 is row 5.
    EXPECT_EQ(view.PixelAt(view.OriginX() + 29, view.OriginY() + 17), (PicturePoint{9, 5}));
    // Integer division turns -1 / 3 into 0, so a point left of the origin has to be ruled out
    // before dividing or it would count as column 0.
    EXPECT_EQ(view.PixelAt(view.OriginX() - 1, view.OriginY()), std::nullopt);
    EXPECT_EQ(view.PixelAt(view.OriginX() + 30, view.OriginY()), std::nullopt);
}

TEST(MagnifierTest, ScrollingStopsAtTheEdges) {
    Magnifier view;
    view.SetPictureSize(620, 480);
    view.SetViewportSize(800, 600);
    view.SetZoom(16, 0, 0);
    EXPECT_EQ(view.MaxScrollX(), 620 * 16 - 800);
    EXPECT_EQ(view.MaxScrollY(), 480 * 16 - 600);
    // Both ends are cut: -5 becomes 0, and the huge value becomes 480 * 16 - 600 = 7080.
    view.ScrollTo(-5, 1 << 30);
    EXPECT_EQ(view.ScrollX(), 0);
    EXPECT_EQ(view.ScrollY(), view.MaxScrollY());
    EXPECT_EQ(view.OriginY(), -view.MaxScrollY());
    // The bottom row of the viewport is device row 599 + 7080 = 7679 of the picture, and 7679 / 16
    // is row 479, the last one.
    EXPECT_EQ(view.PixelAt(799, 599), (PicturePoint{49, 479}));
    // A smaller picture of the same magnifier cannot stay scrolled past its own edges.
    view.SetPictureSize(60, 40);
    // The scroll position falls from 7080 to 40 with the new size, without another call to
    // ScrollTo.
    EXPECT_EQ(view.ScrollY(), 40 * 16 - 600);
}

TEST(MagnifierTest, ZoomingKeepsThePixelUnderTheAnchor) {
    Magnifier view;
    view.SetPictureSize(620, 480);
    view.SetViewportSize(400, 300);
    view.SetZoom(2, 0, 0);
    view.ScrollTo(300, 200);
    for (const auto& [anchorX, anchorY] : {std::pair{0, 0}, std::pair{123, 77}, std::pair{399, 299}}) {
        // Read anew for each anchor, because returning to 2 x need not restore the exact scroll
        // position. For the anchor (123, 77) at the start this is column (300 + 123) / 2 = 211 and
        // row (200 + 77) / 2 = 138.
        const std::optional<PicturePoint> before = view.PixelAt(anchorX, anchorY);
        // Not 1: at 1 x the whole picture is narrower than the anchor's place allows.
        for (int zoom : {5, 16, 3, 2}) {
            view.SetZoom(zoom, anchorX, anchorY);
            EXPECT_EQ(view.PixelAt(anchorX, anchorY), before) << "zoom " << zoom << " at " << anchorX << "," << anchorY;
        }
    }
}

TEST(MagnifierTest, FittingZoom) {
    struct Case {
        int Width, Height, ViewWidth, ViewHeight, Zoom;
    };
    // The tighter side decides, rounded down and kept within 1 to 16: 800 / 64 and 600 / 48 are
    // both 12.5, which gives 12. A picture 1000 wide does not fit even at 1 x and still gets 1,
    // and an empty size gets 16 without a division by zero.
    for (const Case& c : {Case{620, 480, 800, 600, 1}, Case{64, 48, 800, 600, 12}, Case{10, 10, 800, 600, 16},
                          Case{1000, 10, 800, 600, 1}, Case{0, 0, 800, 600, 16}}) {
        Magnifier view;
        view.SetPictureSize(c.Width, c.Height);
        view.SetViewportSize(c.ViewWidth, c.ViewHeight);
        EXPECT_EQ(view.FittingZoom(), c.Zoom) << c.Width << " x " << c.Height;
    }
}

// RenderMagnified

constexpr ColourValue kOutside = MakeColour(1, 2, 3);

Palette TestPalette() {
    Palette palette{};
    // Each index has a colour of its own, and blue 7 keeps them all apart from the outside colour,
    // so a wrong index or a missed edge shows up as a different pixel.
    for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = MakeColour(i, 255 - i, 7);
    return palette;
}

std::uint32_t Pixel(ColourValue colour) { return ColourSurface::PixelOf(colour); }

// Renders area of the viewport and gives the pixel at each viewport point of it.
struct Rendered {
    ViewportArea Area;
    std::vector<std::uint32_t> Pixels;
    // Takes viewport coordinates, not positions within the area, and they have to lie inside it.
    // With the area {5, 3, 50, 31} the point (6, 4) is element 1 * 50 + 1 = 51.
    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>((y - Area.Top) * Area.Width + (x - Area.Left))];
    }
};

Rendered Render(const IndexedSurface* picture, const Magnifier& view, const Backdrop& backdrop, ViewportArea area) {
    Rendered rendered{area, std::vector<std::uint32_t>(static_cast<std::size_t>(area.Width * area.Height), 0)};
    // The buffer holds just the area, so its width is also the step from one row to the next. A
    // null picture is passed on as it is.
    RenderMagnified(picture, TestPalette(), backdrop, view, kOutside, area, rendered.Pixels.data(), area.Width);
    return rendered;
}

// Each device pixel shows the picture pixel PixelAt names, the backdrop behind an unpainted one,
// and the outside colour off the picture.
void ExpectMatches(const Rendered& rendered, const IndexedSurface& picture, const Magnifier& view,
                   const Backdrop& backdrop) {
    const Palette palette = TestPalette();
    for (int y = rendered.Area.Top; y < rendered.Area.Top + rendered.Area.Height; ++y) {
        for (int x = rendered.Area.Left; x < rendered.Area.Left + rendered.Area.Width; ++x) {
            const std::optional<PicturePoint> at = view.PixelAt(x, y);
            std::uint32_t expected = Pixel(kOutside);
            // The picture may only be asked about a point that lies on it, so at is tested first.
            if (at && picture.Painted(at->Column, at->Row)) {
                expected = Pixel(palette[picture.Index(at->Column, at->Row)]);
            } else if (at && backdrop.Shown == Backdrop::Kind::Colour) {
                expected = Pixel(backdrop.Colour);
            } else if (at) {
                // Squares are counted from the picture's origin, not the viewport's, so the
                // pattern moves with the picture when it scrolls. The differences are not negative
                // here because the point is on the picture.
                const int square = (x - view.OriginX()) / kCheckerSquare + (y - view.OriginY()) / kCheckerSquare;
                expected = Pixel(square % 2 == 0 ? kCheckerLight : kCheckerDark);
            }
            // ASSERT ends the helper at the first wrong pixel; EXPECT would report thousands for
            // one shift.
            ASSERT_EQ(rendered.At(x, y), expected) << "at " << x << "," << y;
        }
    }
}

IndexedSurface Speckled(int width, int height) {
    IndexedSurface picture(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Leaves about a quarter of the pixels unpainted, in a pattern shifted from row to
            // row. For the 23 x 17 picture the largest index is 22 * 7 + 16 = 170, so none wraps
            // around.
            if ((column * 3 + row) % 4 != 0) picture.SetPixel(column, row, static_cast<std::uint8_t>(column * 7 + row));
        }
    }
    return picture;
}

TEST(RenderMagnifiedTest, EveryDevicePixelShowsItsPicturePixel) {
    const IndexedSurface picture = Speckled(23, 17);
    struct Case {
        int Zoom, ScrollX, ScrollY;
        ViewportArea Area;
        Backdrop Behind;
    };
    const Backdrop colour{Backdrop::Kind::Colour, MakeColour(255, 0, 255)};
    for (const Case& c : {Case{1, 0, 0, {0, 0, 60, 40}, {}},            // centred, outside all round
                          Case{3, 0, 0, {0, 0, 60, 40}, {}},            // cut on the right
                          Case{7, 45, 33, {5, 3, 50, 31}, {}},          // scrolled, a part of the viewport
                          Case{16, 200, 100, {0, 0, 60, 40}, colour},   // a chosen colour behind
                          Case{5, 0, 0, {58, 0, 2, 40}, {}}}) {         // two columns off the picture
        Magnifier view;
        view.SetPictureSize(picture.Width(), picture.Height());
        view.SetViewportSize(60, 40);
        view.SetZoom(c.Zoom, 0, 0);
        // Has to follow SetZoom: at 1 x the 23 x 17 picture fits the viewport, so any scroll
        // position would be cut to 0. In the third case 45 is no multiple of 7, so the rendering
        // starts partway through a picture pixel.
        view.ScrollTo(c.ScrollX, c.ScrollY);
        SCOPED_TRACE("zoom " + std::to_string(c.Zoom));
        ExpectMatches(Render(&picture, view, c.Behind, c.Area), picture, view, c.Behind);
    }
}

TEST(RenderMagnifiedTest, AnEmptyPictureShowsItsSizeInTheBackdrop) {
    // Serves only as the expectation: a surface with nothing painted must look the same as no
    // surface at all, 36 x 16 device pixels of backdrop at 4 x.
    const IndexedSurface nothingPainted(9, 4);
    Magnifier view;
    view.SetPictureSize(9, 4);
    view.SetViewportSize(50, 30);
    view.SetZoom(4, 0, 0);
    const ViewportArea all{0, 0, 50, 30};
    const Rendered rendered = Render(nullptr, view, {}, all);
    ExpectMatches(rendered, nothingPainted, view, {});
    // A surface that is not the magnifier's size is never read.
    const IndexedSurface other = Speckled(3, 3);
    EXPECT_EQ(Render(&other, view, {}, all).Pixels, rendered.Pixels);
}

// PictureWindowState

class PictureWindowStateTest : public ::testing::Test {
protected:
    // TANK.SHP: a painted 5 x 3 picture, one with format errors, an empty one, one whose header lies
    // outside the entry, and a header that claims 20000 x 20000 pixels.
    void SetUp() override {
        IndexedSurface painted(5, 3);
        // Row 1 gets index 9 in columns 1 to 3.
        painted.HorizontalLine(1, 4, 1, 9);
        EncodedPicture formatErrors = SolidPicture(4, 4, 2);
        // Column 10 lies outside a picture 4 columns wide, which makes this a format error.
        formatErrors.Header.ColEnd = 10;
        // The start column 9 lies beyond the last column 7, so nothing is painted, but the size of
        // 8 x 7 stays known.
        const EncodedPicture empty{Header(6, 7, 9, 0, 3, 6), {}};
        // 20000 x 20000 is 400000000 pixels, claimed by a picture with a single byte of data, so
        // the refusal has to come from the header and before memory is taken for the pixels.
        const EncodedPicture huge{Header(19999, 19999, 0, 0, 19999, 0), {0}};
        std::vector<std::uint8_t> entry =
            BuildShpEntry({EncodePicture(painted), formatErrors, empty, SolidPicture(2, 2, 1), huge});
        // Picture 4's offset points past the entry.
        const std::size_t fourth = 8 + 3 * 8;
        // The table starts after 8 bytes and has 8 bytes per picture, so the fourth element begins
        // at byte 32.
        entry[fourth] = 0xFF;
        entry[fourth + 1] = 0xFF;
        path_ = testing::WriteAndOpenArchive(module_, folder_, {{"TANK.SHP", entry}, {"ONE.SHP", BuildShpEntry({SolidPicture(3, 3, 4)})}});
        tank_ = WindowEntryOf(module_.Archive, testing::EntryIndex(module_, "TANK.SHP"));
        // Set before a test opens a picture, since Open picks the zoom from the viewport.
        state_.View().SetViewportSize(100, 100);
    }

    ScratchFolder folder_;
    Module1 module_;
    std::string path_;
    PictureWindowEntry tank_;
    PictureWindowState state_;
};

TEST_F(PictureWindowStateTest, OpensAPictureAtTheZoomThatFits) {
    state_.Open(tank_, 1);
    EXPECT_EQ(state_.Caption(), "Picture window - TANK.SHP");
    EXPECT_EQ(state_.PositionText(), "Picture 1 of 5");
    // Cols and Rows hold the last index, not the count, hence 5 x 3 pixels for 4 and 2.
    EXPECT_EQ(state_.HeaderText(), "Cols 4, Rows 2, ColStart 1, RowStart 1, ColEnd 3, RowEnd 1 (5 x 3 pixels)");
    EXPECT_EQ(state_.NoteText(), "");
    // 100 / 5 would allow 20 x, and the limit makes it 16.
    EXPECT_EQ(state_.View().Zoom(), 16);
    EXPECT_EQ(state_.ZoomText(), "16 x");
    ASSERT_NE(state_.Pixels(), nullptr);
    EXPECT_EQ(testing::PictureText(*state_.Pixels()), ".....\n.999.\n.....\n");
    EXPECT_FALSE(state_.HasPrevious());
    EXPECT_TRUE(state_.HasNext());
}

TEST_F(PictureWindowStateTest, EachKindOfPictureSaysWhatIsShown) {
    state_.Open(tank_, 1);
    struct Case {
        int Number;
        bool HasPixels;
        int Width, Height;
        const char* Note;
    };
    for (const Case& c :
         {Case{2, false, 0, 0, "Not shown: the picture has format errors (an end lies outside its size)"},
          Case{3, false, 8, 7, "An empty picture: a start lies outside its size, nothing is painted"},
          Case{4, false, 0, 0, "Not shown: the picture's header lies outside the entry"},
          Case{5, false, 0, 0, "Not shown: more pixels than the 67108864 a picture may have here"}}) {
        state_.Show(c.Number);
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(state_.Pixels() != nullptr, c.HasPixels);
        // Only the empty picture keeps its size without pixels, so the window can show its outline
        // in the backdrop. The others take no room at all.
        EXPECT_EQ(state_.View().PictureWidth(), c.Width);
        EXPECT_EQ(state_.View().PictureHeight(), c.Height);
        EXPECT_EQ(state_.NoteText(), c.Note);
        EXPECT_EQ(state_.View().Zoom(), 16);  // stepping keeps the zoom
    }
    // Picture 5 is refused for its size, yet its header could be read and is still shown.
    EXPECT_EQ(state_.HeaderText(), "Cols 19999, Rows 19999, ColStart 0, RowStart 0, ColEnd 19999, RowEnd 0 (20000 x 20000 pixels)");
    state_.Show(4);
    EXPECT_EQ(state_.HeaderText(), "");
    EXPECT_TRUE(state_.HasPrevious());
    state_.ShowNext();
    // The second step has nowhere to go and stays at 5 without an error.
    state_.ShowNext();
    EXPECT_EQ(state_.Picture().Number, 5);
    EXPECT_FALSE(state_.HasNext());
}

TEST_F(PictureWindowStateTest, OnlyPicturesWithAnImageAreHandedOn) {
    const InputFile archive(path_);
    EXPECT_EQ(PixelsToHandOn(ReadShownPicture(archive, tank_, 1), "TANK.SHP").Width(), 5);
    // The window holds no pixels for this picture, but handing it on makes a surface of its full
    // size with nothing painted.
    const IndexedSurface empty = PixelsToHandOn(ReadShownPicture(archive, tank_, 3), "TANK.SHP");
    EXPECT_EQ(empty.Width(), 8);
    EXPECT_FALSE(empty.Painted(0, 0));
    struct Refused {
        int Number;
        const char* Message;
    };
    for (const Refused& refused :
         {Refused{2, "TANK.SHP: picture 2 has no pixels to hand on. Not shown: the picture has format errors (an end "
                     "lies outside its size)"},
          Refused{5, "TANK.SHP: picture 5 has no pixels to hand on. Not shown: more pixels than the 67108864 a "
                     "picture may have here"}}) {
        try {
            PixelsToHandOn(ReadShownPicture(archive, tank_, refused.Number), "TANK.SHP");
            // Adds a failure without leaving the loop, so the other refusal is still checked.
            ADD_FAILURE() << "picture " << refused.Number << " handed on";
        } catch (const QuilmarkError& error) {
            EXPECT_EQ(std::string(error.what()), refused.Message);
        }
    }
    // A painted picture of no columns has no image either.
    ShownPicture noColumns;
    noColumns.Number = 9;
    noColumns.Judgement = PictureJudgement::Ok;
    // Pixels are present and the judgement is Ok, so only the width of 0 can cause the refusal.
    noColumns.Pixels.emplace(0, 4);
    noColumns.Height = 4;
    EXPECT_THROW(PixelsToHandOn(noColumns, "TANK.SHP"), QuilmarkError);
}

TEST_F(PictureWindowStateTest, PointerNamesIndexAndColour) {
    state_.Open(tank_, 1);
    const Magnifier& view = state_.View();
    // The last device column of picture column 2 and the first device row of row 1. At 16 x the
    // origin is (10, 26), so this is the viewport point (57, 42).
    state_.PointAt(view.OriginX() + 2 * 16 + 15, view.OriginY() + 16);
    EXPECT_EQ(state_.PointerPixel(), (PicturePoint{2, 1}));
    Palette palette{};
    palette[9] = MakeColour(200, 100, 50);
    // The colour comes from the palette handed in, so the text follows a change of palette without
    // reading the picture again.
    EXPECT_EQ(state_.PointerText(palette), "Column 2, row 1: index 9 (red 200, green 100, blue 50)");
    state_.PointAt(view.OriginX(), view.OriginY());
    EXPECT_EQ(state_.PointerText(palette), "Column 0, row 0: not painted");
    state_.PointAt(view.OriginX() - 1, view.OriginY());
    EXPECT_EQ(state_.PointerText(palette), "");
    state_.PointAt(view.OriginX(), view.OriginY());
    // The pointer has not moved, but the pixel it named belonged to the picture before, so
    // stepping forgets it.
    state_.ShowNext();
    EXPECT_EQ(state_.PointerPixel(), std::nullopt);
}

TEST_F(PictureWindowStateTest, AnEntryOfOnePictureHasNoOtherToStepTo) {
    // Picture 7 does not exist here; the number is brought into range instead of refused.
    state_.Open(WindowEntryOf(module_.Archive, testing::EntryIndex(module_, "ONE.SHP")), 7);
    EXPECT_EQ(state_.PositionText(), "Picture 1 of 1");
    EXPECT_FALSE(state_.HasPrevious());
    EXPECT_FALSE(state_.HasNext());
}

TEST_F(PictureWindowStateTest, AnArchiveReplacedOnDiskIsNotReadAsTheOldOne) {
    state_.Open(tank_, 1);
    const std::string replacement = folder_.Write("NEW.DAT", BuildArchiveBytes({{"OTHER.SHP", BuildShpEntry({SolidPicture(9, 9, 3)})}}));
    // The path now leads to a different file, while tank_ still describes a place in the old one.
    // Reading there would take bytes of another entry for the picture.
    std::filesystem::rename(replacement, path_);
    try {
        state_.Show(2);
        FAIL() << "no error";
    } catch (const QuilmarkError& error) {
        EXPECT_EQ(std::string(error.what()), path_ + " has changed since picture 1 of TANK.SHP was opened; open the "
                                                     "entry's pictures again from the main window");
    }
    // A failed step leaves the picture shown before, with its pixels, so the window never stands
    // half changed.
    EXPECT_EQ(state_.Picture().Number, 1);
    ASSERT_NE(state_.Pixels(), nullptr);
    // Opening it again takes the archive as it is now.
    module_.Archive.DatPath = path_;
    // An Open that throws keeps the earlier entry as well.
    EXPECT_THROW(state_.Open({path_, {0, 3}, "TANK.SHP"}, 1), QuilmarkError);
    EXPECT_EQ(state_.PositionText(), "Picture 1 of 5");
}

TEST_F(PictureWindowStateTest, AnArchiveThatIsGoneIsAMessage) {
    state_.Open(tank_, 1);
    std::filesystem::remove(path_);
    EXPECT_THROW(state_.Show(2), QuilmarkError);
    // The number changes only once the new picture has been read.
    EXPECT_EQ(state_.Picture().Number, 1);
}

// PictureInBox

TEST(PictureInBoxTest, OnlyBoxesOfTheSeriesOfTheSelectedSpriteEntry) {
    ScratchFolder folder;
    Module1 module;
    testing::WriteAndOpenArchive(module, folder,
                                 {{"TANK.SHP", BuildShpEntry({SolidPicture(2, 2, 1)})}, {"GAME.PAL", std::vector<std::uint8_t>(1024)}});
    const int tank = testing::EntryIndex(module, "TANK.SHP");
    const int palette = testing::EntryIndex(module, "GAME.PAL");
    SpriteViewState& state = module.Sprite;
    // Sets up by hand what showing the fourth set of ten would leave: pictures 31 to 40 in boxes 1
    // to 10.
    state.PictureTableRead = true;
    state.PictureTableEntry = tank;
    state.PictureCount = 40;
    state.FirstPictureShown = 31;
    state.BoxesUsed = 10;
    struct Case {
        int Box, Line;
        std::optional<GridPicture> Expected;
    };
    for (const Case& c : {Case{1, tank, GridPicture{tank, 31}}, Case{10, tank, GridPicture{tank, 40}},
                          Case{11, tank, std::nullopt}, Case{0, tank, std::nullopt}, Case{1, palette, std::nullopt},
                          Case{1, -1, std::nullopt}, Case{1, 99, std::nullopt}}) {
        // Box n holds picture 31 + n - 1, so box 10 holds 40. Boxes 0 and 11 lie outside the ten
        // in use, and the line has to be the entry the table was read from: the palette, no
        // selection (-1) and a line past the directory (99) all give nothing.
        EXPECT_EQ(PictureInBox(module, c.Box, c.Line), c.Expected) << "box " << c.Box << ", line " << c.Line;
    }
    // Another archive opened under the pictures drops the table they came from.
    state.DropPictureTable();
    // The same box and line gave picture 31 a moment ago.
    EXPECT_EQ(PictureInBox(module, 1, tank), std::nullopt);
}

}  // namespace
}  // namespace quilmark
