#pragma once

#include <string>

namespace quilmark {

// The main window's buttons whose enabled state the picture view decides.
enum class ViewButton {
    PrevIcon,     // Command3
    NextIcon,     // Command4
    StartMotion,  // Command5
};

// The main window's controls that the picture view and the entry viewer drive, apart from the
// picture boxes themselves (PictureBoxGrid). Texts are UTF-8. Setting a control only changes it;
// PictureBoxGrid::RepaintFrame puts the frame's changes on screen while a job blocks the event loop.
class MainWindowControls {
public:
    virtual ~MainWindowControls() = default;

    virtual void SetText2(const std::string& text) = 0;  // "Tot # of Icon in shp"
    virtual void SetText3(const std::string& text) = 0;  // "Displayed picture #"
    virtual std::string Text4() const = 0;               // interval, 1/100 seconds
    virtual void SetText4(const std::string& text) = 0;
    virtual std::string Text5() const = 0;               // "Max icons:"
    virtual void SetText5(const std::string& text) = 0;
    virtual void SetText6(const std::string& text) = 0;  // the text entry view
    virtual void SetText6Visible(bool visible) = 0;
    virtual void SetFrameCaption(const std::string& caption) = 0;  // Frame1
    virtual void SetButtonEnabled(ViewButton button, bool enabled) = 0;
    virtual void SetTimerInterval(int milliseconds) = 0;  // Timer1
    virtual void SetTimerEnabled(bool enabled) = 0;
};

}  // namespace quilmark
