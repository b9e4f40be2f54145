#pragma once

#include "sprite/main_window_controls.h"

namespace quilmark::gui {

struct Form1Controls;
class QtPictureBoxGrid;

// The main window's fields, buttons, frame and timer as the picture view drives them.
class Form1PictureControls : public MainWindowControls {
public:
    // grid: so that Text2 and Text3 are repainted with the boxes while a series runs.
    Form1PictureControls(const Form1Controls& controls, QtPictureBoxGrid& grid);

    void SetText2(const std::string& text) override;
    void SetText3(const std::string& text) override;
    std::string Text4() const override;
    void SetText4(const std::string& text) override;
    std::string Text5() const override;
    void SetText5(const std::string& text) override;
    void SetText6(const std::string& text) override;
    void SetText6Visible(bool visible) override;
    void SetFrameCaption(const std::string& caption) override;
    // What the caption ends with while a palette chosen by the user is in use; "" for none.
    void SetFrameCaptionNote(const std::string& note);
    void SetButtonEnabled(ViewButton button, bool enabled) override;
    void SetTimerInterval(int milliseconds) override;
    void SetTimerEnabled(bool enabled) override;

private:
    void ShowFrameCaption();

    const Form1Controls& controls_;
    QtPictureBoxGrid& grid_;
    std::string caption_;
    std::string note_;
};

}  // namespace quilmark::gui
