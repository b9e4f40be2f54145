#pragma once

#include <QWidget>

#include "archive/palette.h"
#include "picture/picture_window_state.h"
#include "shared/message_sink.h"
#include "shell/screen_units.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quilmark::gui {

class MagnifiedView;
class UserChoices;

struct PictureWindowControls {
    QPushButton* PreviousPicture = nullptr;
    QPushButton* NextPicture = nullptr;
    QLabel* Position = nullptr;
    QPushButton* ZoomOut = nullptr;
    QLabel* Zoom = nullptr;
    QPushButton* ZoomIn = nullptr;
    QComboBox* Backdrop = nullptr;
    MagnifiedView* View = nullptr;
    QLabel* Header = nullptr;
    QLabel* Note = nullptr;
    QLabel* Pointer = nullptr;
};

// The picture window: one picture of a sprite entry magnified 1 to 16 x on the screen's real
// pixels, with its header fields, the index and colour under the pointer, and Prev/Next through
// the entry's pictures. A window of its own, made once and then shown again for each picture.
// Keys: + and - zoom, as do Ctrl with the mouse wheel and the two buttons.
class PictureWindow : public QWidget {
    Q_OBJECT

public:
    // choices: where the colour behind unpainted pixels is chosen. owner: the window it is first
    // shown beside.
    PictureWindow(const ScreenUnits& units, MessageSink& messages, UserChoices& choices, QWidget* owner = nullptr);
    ~PictureWindow() override;

    // Shows picture `number` of the entry in these colours, and the window above the others.
    // A failure is a message, and the window stays as it was.
    void ShowPicture(const PictureWindowEntry& entry, int number, const Palette& colours);
    // The colours in use changed: the picture is painted again in them.
    void SetColours(const Palette& colours);

    const PictureWindowState& State() const { return state_; }
    const PictureWindowControls& controls() const { return controls_; }

    // The items of the backdrop choice.
    static constexpr int kCheckerboardItem = 0;
    static constexpr int kColourItem = 1;
    static constexpr int kOtherColourItem = 2;

public slots:
    void PreviousPicture_Click();
    void NextPicture_Click();
    void ZoomIn_Click();
    void ZoomOut_Click();
    void Backdrop_Chosen(int item);

private:
    void PlaceBesideOwner();
    void Step(void (PictureWindowState::*step)());
    // Everything shown from the state: texts, buttons, the view.
    void ShowState();
    void ShowPointer();
    void ShowZoom();

    MessageSink& messages_;
    UserChoices& choices_;
    QWidget* owner_;
    bool placed_ = false;
    PictureWindowState state_;
    PictureWindowControls controls_;
    int backdropItem_ = kCheckerboardItem;
};

}  // namespace quilmark::gui
