#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recording_message_sink.h"
#include "module1.h"
#include "shared/progress_window.h"
#include "sprite/indexed_surface.h"
#include "sprite/main_window_controls.h"
#include "sprite/picture_box_grid.h"
#include "sprite/picture_view.h"

namespace quilmark::testing {

// A picture box as the fake grid keeps it. Sizes and positions in screen units.
struct FakeBox {
    int Width = 100;
    int Height = 100;
    int Left = 0;
    int Top = 0;
    bool Visible = false;
    bool ButtonFace = true;
    ColourValue Background = 0;
    std::string ToolTip;
    int Clears = 0;
    // What was painted since the last clear, one picture pixel per screen pixel.
    std::unique_ptr<IndexedSurface> Image;
    Palette PaintedIn{};  // the colours of the last painting
};

// Records what the picture view does to its boxes. Box 0 is the template.
class FakeGrid : public PictureBoxGrid {
public:
    explicit FakeGrid(int boxes = 12, int unitsPerPixel = 15);

    int BoxCount() const override { return static_cast<int>(boxes_.size()) - 1; }
    void CreateBox() override;
    void SetBoxSize(int box, int widthUnits, int heightUnits) override;
    void MoveBox(int box, int leftUnits, int topUnits) override;
    void SetBoxVisible(int box, bool visible) override;
    void ClearBox(int box) override;
    void SetBoxBackgroundButtonFace(int box) override;
    void SetBoxBackground(int box, ColourValue colour) override;
    void SetBoxToolTip(int box, const std::string& text) override;
    PictureSurface& BoxSurface(int box, const Palette& palette) override;
    int FrameWidthUnits() const override { return FrameWidth; }
    int FrameHeightUnits() const override { return FrameHeight; }
    void RepaintFrame() override { ++Repaints; }

    FakeBox& Box(int box) { return boxes_.at(static_cast<std::size_t>(box)); }
    std::vector<int> VisibleBoxes() const;
    // The painted pixels of a box as text, one line per row: "." unpainted, otherwise the index in hex.
    std::string Picture(int box);

    int FrameWidth = 7455;
    int FrameHeight = 6570;
    int Repaints = 0;
    int Created = 0;
    bool OutOfMemory = false;  // CreateBox throws std::bad_alloc, as a window may when memory runs out
    std::vector<std::string> Log;  // "move 3 200 800", "show 3", "hide 3", "size 3 100 100"

private:
    int unitsPerPixel_;
    std::vector<FakeBox> boxes_;
};

class FakeControls : public MainWindowControls {
public:
    void SetText2(const std::string& text) override { Text2 = text; }
    void SetText3(const std::string& text) override { Text3 = text; }
    std::string Text4() const override { return Text4Field; }
    void SetText4(const std::string& text) override { Text4Field = text; }
    std::string Text5() const override { return Text5Field; }
    void SetText5(const std::string& text) override { Text5Field = text; }
    void SetText6(const std::string& text) override { Text6 = text; }
    void SetText6Visible(bool visible) override { Text6Visible = visible; }
    void SetFrameCaption(const std::string& caption) override { FrameCaptions.push_back(caption); }
    void SetButtonEnabled(ViewButton button, bool enabled) override { Enabled[button] = enabled; }
    void SetTimerInterval(int milliseconds) override { TimerInterval = milliseconds; }
    void SetTimerEnabled(bool enabled) override { TimerEnabled = enabled; }

    std::string Caption() const { return FrameCaptions.empty() ? "Icon View" : FrameCaptions.back(); }
    bool IsEnabled(ViewButton button) const;

    std::string Text2, Text3, Text4Field = "10", Text5Field = "300", Text6;
    bool Text6Visible = false;
    std::vector<std::string> FrameCaptions;
    std::map<ViewButton, bool> Enabled;
    int TimerInterval = 0;
    bool TimerEnabled = false;
};

class FakeProgress : public ProgressWindow {
public:
    void Show() override { Visible = true; Log.push_back("show"); }
    void Hide() override { Visible = false; Log.push_back("hide"); }
    void SetCaption(const std::string& caption) override { Caption = caption; }
    void SetMessage(const std::string& text) override { Message = text; }
    void SetBarsVisible(bool visible) override { BarsVisible = visible; Log.push_back(visible ? "bars" : "no bars"); }
    void SetBarRange(ProgressBarId, int, int) override {}
    void SetBarValue(ProgressBarId, int) override {}
    void RepaintNow() override { Log.push_back("repaint"); }

    bool Visible = false;
    bool BarsVisible = true;
    std::string Caption, Message;
    std::vector<std::string> Log;
};

// Everything the handlers need, with the main window's start values: 12 boxes, MaxIcons 300.
struct FakePictureView {
    FakePictureView();
    Module1 Module;
    FakeGrid Grid;
    FakeControls Controls;
    FakeProgress Progress;
    RecordingMessageSink Messages;
    PictureView View{Module, Grid, Controls, Progress, Messages};
};

}  // namespace quilmark::testing
