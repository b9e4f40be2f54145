/*
 * Shows one picture of a sprite entry at a time, with buttons, shortcuts and a choice of backdrop.
 * The window and its view share one state object: the handlers change it, then the labels, buttons
 * and view are filled from it again. Opening and stepping end in ShowState, while zooming goes
 * through the view, whose zoomChanged signal leads back to ShowZoom. The viewport's size has to be
 * settled before a picture is opened, because the zoom that fits is worked out from it.
 */
#include "picture/picture_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <exception>

#include "picture/magnified_view.h"
#include "shell/display_text.h"
#include "shell/system_look.h"
#include "shell/user_choices.h"

namespace quilmark::gui {

namespace {

// The window's first size in the units that ScreenUnits converts, not in pixels.
constexpr int kWidthUnits = 9000;
constexpr int kHeightUnits = 7800;
constexpr const char* kBackdropColourCaption = "The colour behind unpainted pixels";

QLabel* TextLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* Button(const QString& caption, QWidget* parent, const char* name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // A click leaves the keyboard focus where it was; the button can still be reached with Tab.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A button no wider than its one-character caption needs.
QPushButton* SmallButton(const QString& caption, QWidget* parent, const char* name) {
    QPushButton* button = Button(caption, parent, name);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance("MMM") + 8);
    return button;
}

QString ColourItemText(ColourValue colour) { return "Colour #" + FromUtf8(ColourDigits(colour)); }

}  // namespace

// The base gets no parent, so this is an independent top-level window that the owner does not
// delete. The owner is kept only for its icon and for placing the window, and has to stay alive as
// long as ShowPicture may be called.
PictureWindow::PictureWindow(const ScreenUnits& units, MessageSink& messages, UserChoices& choices, QWidget* owner)
    : QWidget(nullptr), messages_(messages), choices_(choices), owner_(owner) {
    setObjectName("PictureWindow");
    setFont(WindowFont());
    if (owner_ != nullptr) setWindowIcon(owner_->windowIcon());
    setWindowTitle(FromUtf8(state_.Caption()));

    controls_.PreviousPicture = Button("Prev picture", this, "PreviousPicture");
    controls_.NextPicture = Button("Next picture", this, "NextPicture");
    controls_.Position = TextLabel(this, "Position");
    controls_.ZoomOut = SmallButton("-", this, "ZoomOut");
    controls_.ZoomOut->setToolTip("Zoom out (-, or Ctrl with the mouse wheel)");
    controls_.Zoom = TextLabel(this, "Zoom");
    controls_.Zoom->setAlignment(Qt::AlignCenter);
    // Reserves room for a two-digit zoom, so the buttons on either side do not shift when 9
    // becomes 10.
    controls_.Zoom->setMinimumWidth(fontMetrics().horizontalAdvance("16 x") + 8);
    controls_.ZoomIn = SmallButton("+", this, "ZoomIn");
    controls_.ZoomIn->setToolTip("Zoom in (+, or Ctrl with the mouse wheel)");
    controls_.Backdrop = new QComboBox(this);
    controls_.Backdrop->setObjectName("Backdrop");
    controls_.Backdrop->setToolTip("What shows behind the pixels that the picture leaves unpainted");
    // The order has to match kCheckerboardItem, kColourItem and kOtherColourItem, since
    // Backdrop_Chosen tells the items apart by index alone.
    controls_.Backdrop->addItems({"Checkerboard", ColourItemText(state_.ChosenBackdrop().Colour), "Other colour..."});
    controls_.View = new MagnifiedView(state_, this);
    controls_.Header = TextLabel(this, "Header");
    controls_.Note = TextLabel(this, "Note");
    controls_.Pointer = TextLabel(this, "Pointer");
    // Lines that are empty at times keep their height, so the viewport does not jump.
    for (QLabel* line : {controls_.Header, controls_.Note, controls_.Pointer}) line->setMinimumHeight(fontMetrics().height());

    auto* top = new QHBoxLayout;
    top->addWidget(controls_.PreviousPicture);
    top->addWidget(controls_.NextPicture);
    top->addWidget(controls_.Position);
    top->addStretch(1);
    top->addWidget(new QLabel("Zoom:", this));
    top->addWidget(controls_.ZoomOut);
    top->addWidget(controls_.Zoom);
    top->addWidget(controls_.ZoomIn);
    top->addSpacing(12);
    top->addWidget(new QLabel("Behind unpainted pixels:", this));
    top->addWidget(controls_.Backdrop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The stretch of 1 gives the view all the spare height; the text lines below keep their own.
    layout->addWidget(controls_.View, 1);
    layout->addWidget(controls_.Header);
    layout->addWidget(controls_.Note);
    layout->addWidget(controls_.Pointer);
    resize(units.ToPixelsX(kWidthUnits), units.ToPixelsY(kHeightUnits));

    connect(controls_.PreviousPicture, &QPushButton::clicked, this, &PictureWindow::PreviousPicture_Click);
    connect(controls_.NextPicture, &QPushButton::clicked, this, &PictureWindow::NextPicture_Click);
    connect(controls_.ZoomIn, &QPushButton::clicked, this, &PictureWindow::ZoomIn_Click);
    connect(controls_.ZoomOut, &QPushButton::clicked, this, &PictureWindow::ZoomOut_Click);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so
    // Backdrop_Chosen can set the index without calling itself again.
    connect(controls_.Backdrop, &QComboBox::activated, this, &PictureWindow::Backdrop_Chosen);
    connect(controls_.View, &MagnifiedView::pointerChanged, this, &PictureWindow::ShowPointer);
    connect(controls_.View, &MagnifiedView::zoomChanged, this, &PictureWindow::ShowZoom);
    // On many keyboards + is Shift with =, so the plain = key zooms in too.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                                     QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), QKeySequence(QKeySequence::ZoomIn)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &PictureWindow::ZoomIn_Click);
    }
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &PictureWindow::ZoomOut_Click);
    }
    // Comes last because it fills the labels and buttons and refreshes the view, all of which must
    // exist by now.
    ShowState();
}

PictureWindow::~PictureWindow() = default;

void PictureWindow::ShowPicture(const PictureWindowEntry& entry, int number, const Palette& colours) {
    // The zoom that fits is that of the viewport the window shows.
    if (isVisible()) {
        controls_.View->Refresh();
    } else {
        // A hidden window has not been laid out yet. Polishing settles the fonts and activating
        // the layout hands out the space, and only then does the viewport have a size worth
        // measuring.
        ensurePolished();
        layout()->activate();
        controls_.View->TakeRoomOfHiddenWindow();
    }
    try {
        state_.Open(entry, number);
    } catch (const std::exception& error) {
        // Returning here skips everything below, so the colours, texts and position stay as they
        // were, and a hidden window stays hidden.
        messages_.ShowMessage(error.what());
        return;
    }
    // The colours go in before ShowState, because ShowPointer reads the palette back from the
    // view.
    controls_.View->SetColours(colours);
    ShowState();
    if (!placed_) PlaceBesideOwner();
    // Set even when neither side had room, so that a later call does not move a window the user
    // has already seen.
    placed_ = true;
    show();
    // For a window that is already visible show() changes nothing, so it is raised and activated
    // as well.
    raise();
    activateWindow();
}

// Tries the right side of the owner, then the left. On a screen spanning 0 to 1919 with an outer
// width of 700, an owner spanning 100 to 899 puts the window at 900. An owner spanning 701 to 1500
// has no room on the right (2200), so the window goes to 1 on its left.
void PictureWindow::PlaceBesideOwner() {
    // Beside the main window, so that the grid stays in sight, where the screen has room; else
    // where the window system puts it. Once placed, it stays where the user moves it.
    if (owner_ == nullptr || owner_->screen() == nullptr) return;
    // Before it is first shown its frame is not known: room is left for one.
    constexpr int kFrameAllowance = 16;
    const QRect screen = owner_->screen()->availableGeometry();
    const QRect main = owner_->frameGeometry();
    // The layout can enlarge the window to its minimum size on showing, so the larger of the two
    // sizes is counted.
    const int outerWidth = std::max(width(), minimumSizeHint().width()) + kFrameAllowance;
    const int outerHeight = std::max(height(), minimumSizeHint().height()) + kFrameAllowance;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a screen from 0 to 1079 and an outer height of 1200 the bound would be -121;
    // it becomes 0, and the window starts at the top edge.
    const int top = std::clamp(main.top(), screen.top(), std::max(screen.top(), screen.bottom() - outerHeight));
    if (main.right() + outerWidth <= screen.right()) {
        // QRect::right() is the last column inside the rectangle, so the first free one is one
        // further.
        move(main.right() + 1, top);
    } else if (main.left() - outerWidth >= screen.left()) {
        move(main.left() - outerWidth, top);
    }
}

void PictureWindow::SetColours(const Palette& colours) { controls_.View->SetColours(colours); }

// Takes the state's method as a pointer so that both directions share the error handling.
// ShowState runs after a failure too, so the window shows whatever state the step left behind.
void PictureWindow::Step(void (PictureWindowState::*step)()) {
    try {
        (state_.*step)();
    } catch (const std::exception& error) {
        messages_.ShowMessage(error.what());
    }
    ShowState();
}

void PictureWindow::PreviousPicture_Click() { Step(&PictureWindowState::ShowPrevious); }
void PictureWindow::NextPicture_Click() { Step(&PictureWindowState::ShowNext); }
// Without an anchor the zoom is about the middle of the viewport. The zoom text is not touched
// here; ShowZoom sets it when the view signals the change.
void PictureWindow::ZoomIn_Click() { controls_.View->ZoomBy(1); }
void PictureWindow::ZoomOut_Click() { controls_.View->ZoomBy(-1); }

void PictureWindow::Backdrop_Chosen(int item) {
    Backdrop& backdrop = state_.ChosenBackdrop();
    if (item == kOtherColourItem) {
        const std::optional<ColourValue> chosen = choices_.ChooseColour(kBackdropColourCaption, backdrop.Colour);
        if (!chosen) {
            // The box already displays the item just picked, so cancelling has to put back the one
            // still in force.
            controls_.Backdrop->setCurrentIndex(backdropItem_);
            return;
        }
        backdrop.Colour = *chosen;
        // A new colour is stored in the fixed colour item, which then becomes the current one.
        // "Other colour..." therefore does not stay selected, and backdropItem_ holds only one of
        // the first two items.
        controls_.Backdrop->setItemText(kColourItem, ColourItemText(*chosen));
        item = kColourItem;
    }
    backdropItem_ = item;
    controls_.Backdrop->setCurrentIndex(item);
    backdrop.Shown = item == kCheckerboardItem ? Backdrop::Kind::Checkerboard : Backdrop::Kind::Colour;
    controls_.View->Refresh();
}

void PictureWindow::ShowState() {
    setWindowTitle(FromUtf8(state_.Caption()));
    controls_.Position->setText(FromUtf8(state_.PositionText()));
    controls_.Header->setText(FromUtf8(state_.HeaderText()));
    controls_.Note->setText(FromUtf8(state_.NoteText()));
    controls_.PreviousPicture->setEnabled(state_.HasPrevious());
    controls_.NextPicture->setEnabled(state_.HasNext());
    controls_.View->Refresh();
    ShowZoom();
    ShowPointer();
}

void PictureWindow::ShowZoom() {
    const Magnifier& view = state_.View();
    controls_.Zoom->setText(FromUtf8(state_.ZoomText()));
    controls_.ZoomIn->setEnabled(view.Zoom() < Magnifier::kMaxZoom);
    controls_.ZoomOut->setEnabled(view.Zoom() > Magnifier::kMinZoom);
}

void PictureWindow::ShowPointer() {
    // Uses the view's own palette, so the colour named is the one the picture is painted in.
    controls_.Pointer->setText(FromUtf8(state_.PointerText(controls_.View->Colours())));
}

}  // namespace quilmark::gui
