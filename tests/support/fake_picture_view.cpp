/*
 * Plays the main window for the picture view, so that tests can run it without one. Calls on the
 * grid change a box's kept state, and sizing, moving, showing, hiding and painting also add a line
 * to the log, so a test can check the order of the steps as well as the result. What is painted
 * lands in a surface owned by the box, which Picture turns into text.
 */
#include "fake_picture_view.h"

#include <new>

#include "archive/palette.h"
#include "sprite_fixtures.h"

namespace quilmark::testing {

// One element more than asked for, since element 0 is the template: 12 boxes make 13 elements, and
// BoxCount gives 12 again.
FakeGrid::FakeGrid(int boxes, int unitsPerPixel) : unitsPerPixel_(unitsPerPixel), boxes_(boxes + 1) {}

void FakeGrid::CreateBox() {
    // Thrown before anything changes, so a failed call leaves BoxCount and Created as they were.
    if (OutOfMemory) throw std::bad_alloc();
    boxes_.emplace_back();
    ++Created;
}

void FakeGrid::SetBoxSize(int box, int widthUnits, int heightUnits) {
    Box(box).Width = widthUnits;
    Box(box).Height = heightUnits;
    Log.push_back("size " + std::to_string(box) + " " + std::to_string(widthUnits) + " " + std::to_string(heightUnits));
}

void FakeGrid::MoveBox(int box, int leftUnits, int topUnits) {
    Box(box).Left = leftUnits;
    Box(box).Top = topUnits;
    Log.push_back("move " + std::to_string(box) + " " + std::to_string(leftUnits) + " " + std::to_string(topUnits));
}

void FakeGrid::SetBoxVisible(int box, bool visible) {
    Box(box).Visible = visible;
    Log.push_back((visible ? "show " : "hide ") + std::to_string(box));
}

void FakeGrid::ClearBox(int box) {
    Box(box).Image.reset();
    ++Box(box).Clears;
}

void FakeGrid::SetBoxBackgroundButtonFace(int box) { Box(box).ButtonFace = true; }

void FakeGrid::SetBoxBackground(int box, ColourValue colour) {
    Box(box).ButtonFace = false;
    Box(box).Background = colour;
}

void FakeGrid::SetBoxToolTip(int box, const std::string& text) { Box(box).ToolTip = text; }

PictureSurface& FakeGrid::BoxSurface(int box, const Palette& palette) {
    FakeBox& target = Box(box);
    target.PaintedIn = palette;
    // Whole-number division drops the remainder: 100 units at 15 per pixel give 6 pixels.
    const int width = target.Width / unitsPerPixel_;
    const int height = target.Height / unitsPerPixel_;
    // A surface of the right size is kept, so later paintings go on top of earlier ones until
    // ClearBox drops it.
    if (!target.Image || target.Image->Width() != width || target.Image->Height() != height) {
        target.Image = std::make_unique<IndexedSurface>(width, height);
    }
    Log.push_back("paint " + std::to_string(box));
    return *target.Image;
}

std::vector<int> FakeGrid::VisibleBoxes() const {
    std::vector<int> visible;
    for (std::size_t box = 1; box < boxes_.size(); ++box) {
        if (boxes_[box].Visible) visible.push_back(static_cast<int>(box));
    }
    return visible;
}

std::string FakeGrid::Picture(int box) {
    const FakeBox& target = Box(box);
    return target.Image ? PictureText(*target.Image) : "";
}

bool FakeControls::IsEnabled(ViewButton button) const {
    const auto found = Enabled.find(button);
    // A button that was never set counts as disabled.
    return found != Enabled.end() && found->second;
}

FakePictureView::FakePictureView() {
    Module.Sprite.BoxesLoaded = 12;
    LoadBuiltinPalette(Module.Archive.Palette);
}

}  // namespace quilmark::testing
