/*
 * Runs the main window: it builds the controls, menus and picture grid, connects them, and sets
 * the starting state. Most handlers are thin: they wrap module1_, the grid, the picture controls,
 * Form3 and the message sink in a PictureView and hand it to a free function that does the work.
 * Opening goes through Form2, which announces a read archive to ShowReadArchive; that refills the
 * list and calls updateActions, which enables menu items by the record count and the selection.
 * Layout is computed in units and converted to pixels through units_.
 */
#include "shell/form1.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <exception>

#include "archive/form2.h"
#include "picture/picture_window.h"
#include "archive/palette.h"
#include "reports/archive_diff_window.h"
#include "reports/form6.h"
#include "shared/number_forms.h"
#include "shell/display_text.h"
#include "shell/folder_picker.h"
#include "shell/form3.h"
#include "shell/list_click_events.h"
#include "shell/system_look.h"
#include "sprite/form1_picture_controls.h"
#include "sprite/picture_navigation.h"
#include "sprite/qt_picture_box_grid.h"
#include "tools/form4.h"
#include "tools/form5.h"
#include "viewer/entry_selection.h"
#include "viewer/icon_data.h"
#include "viewer/icon_name_table.h"
#include "viewer/palette_choice.h"

namespace quilmark::gui {

namespace {

// The client area at the design size, without the menu bar. With the extras below, the outer size
// comes to 9555 x 7395 units.
constexpr int kClientWidthUnits = 9330;
constexpr int kClientHeightUnits = 6690;
// Used both to create the boxes and to set BoxesLoaded, which must agree.
constexpr int kBoxesAtStartUp = 12;
// The resize rules take the outer size of the window: the client area plus the frame, caption
// and menu bar around it. Window systems report their frame late or not at all, so the frame the
// rules were drawn for is added to the client area instead; at the design size it gives Frame1
// its designed 7455 x 6570 units.
constexpr int kOuterExtraWidthUnits = 225;
constexpr int kOuterExtraHeightUnits = 705;

// The selected line, -1 for none. Not the current row: the list makes its first line current,
// without selecting it, when it takes the keyboard focus after a new archive was read.
int SelectedLine(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

}  // namespace

QString Form1::VersionCaption() {
    return FromUtf8("Quilmark - " + SignPadded(QUILMARK_VERSION_MAJOR) + "." + SignPadded(QUILMARK_VERSION_MINOR) + "." +
                    SignPadded(QUILMARK_VERSION_REVISION));
}

// recent_ is loaded through recentStore_, so recentStore_ has to be declared before it in the
// class. In the body, the controls come before the grid and the picture controls, which are built
// on them, and everything StartUp touches exists before it is called.
Form1::Form1(Module1& module1, MessageSink& messages, UserChoices& choices, const ShellSettings& settings)
    : module1_(module1),
      messages_(messages),
      choices_(choices),
      recentStore_(settings.RecentArchivesFile),
      recent_(recentStore_.Load()),
      units_(ScreenUnits::FromDisplay()) {
    setObjectName("Form1");
    setFont(WindowFont());
    auto* client = new QWidget(this);
    setCentralWidget(client);
    controls_ = CreateForm1Controls(*client, units_);
    menus_ = CreateForm1Menus(*menuBar());
    pictureMenu_ = CreatePictureBoxMenu(*this);
    grid_ = std::make_unique<QtPictureBoxGrid>(*controls_.Frame1, *controls_.shp_image0, DevicePixels::FromDisplay());
    pictureControls_ = std::make_unique<Form1PictureControls>(controls_, *grid_);
    list1Events_ = new ListClickEvents(*controls_.List1);
    CreateOpeningParts();
    ConnectHandlers();
    // A file dropped anywhere on the window opens; the fields do not take it as text.
    for (QWidget* child : findChildren<QWidget*>()) child->setAcceptDrops(false);
    setAcceptDrops(true);

    // resize() covers the menu bar as well, so its height is added to keep the client area at the
    // design size.
    resize(units_.ToPixelsX(kClientWidthUnits), units_.ToPixelsY(kClientHeightUnits) + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
    StartUp(settings);
}

// Defined here, where the types held by the unique_ptr members are complete and can be destroyed.
Form1::~Form1() = default;

// Sets the starting values in the shared state and in the matching fields. AppFolder has to be
// stored before the icon names are loaded from it.
void Form1::StartUp(const ShellSettings& settings) {
    const QString caption = VersionCaption();
    module1_.Program.AppFolder = settings.AppFolder;
    // The same limit that Text5 is given below.
    module1_.Sprite.MaxIcons = 300;
    setWindowTitle(caption);
    controls_.Text5->setText("300");
    controls_.Timer1->stop();

    form2_ = std::make_unique<Form2>(module1_, messages_, units_, settings.Drives, this);
    connect(form2_.get(), &Form2::aboutToRead, this, &Form1::StopAnimation);
    connect(form2_.get(), &Form2::archiveRead, this, &Form1::ShowReadArchive);
    // Undoes the setEnabled(false) of mnu_open_Click; without it the main window would stay
    // unusable after the dialog closes.
    connect(form2_.get(), &Form2::dialogClosed, this, [this] { setEnabled(true); });
    form2_->picker().StartAt(settings.OpenDialogFolder);

    controls_.Text4->setText("10");
    LoadBuiltinPalette(module1_.Archive.Palette);
    try {
        module1_.Program.IconNameTable = LoadIconNames(module1_.Program.AppFolder);
    } catch (const std::exception& error) {
        // A failed load is reported and leaves an empty table, and the start goes on.
        module1_.Program.IconNameTable = IconNameTable{};
        messages_.ShowMessage(error.what());
    }
    for (int i = 1; i <= kBoxesAtStartUp; ++i) grid_->CreateBox();
    // The pictures' boxes are sized on the screen's real pixels.
    module1_.Program.UnitsPerPixelX = static_cast<std::int16_t>(grid_->Pixels().UnitsPerPixelX);
    // Narrowed to 16 bits, like the horizontal value, as the shared state is given them in that
    // width.
    module1_.Program.UnitsPerPixelY = static_cast<std::int16_t>(grid_->Pixels().UnitsPerPixelY);
    FillRecentMenu();
    FillPaletteMenu();
    updateActions();
    controls_.Text6->hide();
    module1_.Sprite.CurrentPicture = 0;
    module1_.Sprite.BoxesLoaded = kBoxesAtStartUp;
}

// Connects each signal once, so this must not run a second time: a repeated connection would call
// its handler twice per event.
void Form1::ConnectHandlers() {
    connect(menus_.mnu_open, &QAction::triggered, this, &Form1::mnu_open_Click);
    connect(menus_.mnu_exit, &QAction::triggered, this, &Form1::mnu_exit_Click);
    connect(menus_.mnu_ext, &QAction::triggered, this, &Form1::mnu_ext_Click);
    connect(menus_.mnu_make, &QAction::triggered, this, &Form1::mnu_make_Click);
    connect(menus_.mnu_save, &QAction::triggered, this, &Form1::mnu_save_Click);
    connect(menus_.mnu_read_filelist, &QAction::triggered, this, &Form1::mnu_read_filelist_Click);
    connect(menus_.mnu_import, &QAction::triggered, this, &Form1::mnu_import_Click);
    connect(menus_.mnu_put, &QAction::triggered, this, &Form1::mnu_put_Click);
    connect(menus_.mnu_remove, &QAction::triggered, this, &Form1::mnu_remove_Click);
    connect(menus_.mnu_diff, &QAction::triggered, this, &Form1::mnu_diff_Click);

    connect(list1Events_, &ListClickEvents::click, this, &Form1::List1_Click);
    connect(list1Events_, &ListClickEvents::doubleClick, this, &Form1::List1_DblClick);
    // Removing needs a selected entry, so every change of selection sets the menu items again.
    connect(controls_.List1, &QListWidget::itemSelectionChanged, this, &Form1::updateActions);

    connect(controls_.Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(controls_.Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(controls_.Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(controls_.Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(controls_.Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    // The two number fields act when the focus leaves them, which eventFilter watches for.
    controls_.Text4->installEventFilter(this);
    controls_.Text5->installEventFilter(this);
    connect(grid_.get(), &QtPictureBoxGrid::boxDoubleClicked, this, &Form1::shp_image_DblClick);
    connect(grid_.get(), &QtPictureBoxGrid::boxContextMenu, this, &Form1::shp_image_ContextMenu);
    connect(pictureMenu_.mnu_save_png, &QAction::triggered, this, &Form1::mnu_save_png_Click);
    connect(pictureMenu_.mnu_copy_picture, &QAction::triggered, this, &Form1::mnu_copy_picture_Click);
    connect(pictureMenu_.mnu_export_pictures, &QAction::triggered, this, &Form1::mnu_export_pictures_Click);
    connect(pictureMenu_.mnu_picture_window, &QAction::triggered, this, &Form1::mnu_picture_window_Click);
    connect(this, &Form1::paletteChanged, this, &Form1::FollowPaletteInPictureWindow);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &Form1::StopAnimation);
}

// Made at the first call and reused afterwards. View() calls this, so the first handler that needs
// a view creates Form3, even if it only stops the animation.
Form3& Form1::form3() {
    if (!form3_) form3_ = std::make_unique<Form3>(units_, this);
    return *form3_;
}

// Safe to repeat at any moment, as it derives each state afresh from the record count, the
// selection and the recent list. Call it after changing one of these.
void Form1::updateActions() {
    // The archive items wait for the first archive; a failed open never closes the one open.
    const bool archiveOpen = module1_.Archive.DatDirectory.RecordCount > 0;
    menus_.mnu_ext->setEnabled(archiveOpen);
    menus_.mnu_save->setEnabled(archiveOpen);
    menus_.mnu_read_filelist->setEnabled(archiveOpen);
    menus_.mnu_open->setEnabled(true);
    menus_.mnu_exit->setEnabled(true);
    menus_.mnu_make->setEnabled(true);
    menus_.mnu_import->setEnabled(true);

    menus_.mnu_put->setEnabled(archiveOpen);
    menus_.mnu_remove->setEnabled(archiveOpen && SelectedEntryLine() >= 0);
    menus_.mnu_diff->setEnabled(archiveOpen);
    menus_.mnu_recent->menuAction()->setEnabled(!recent_.empty());

}

int Form1::SelectedEntryLine() const {
    const int line = SelectedLine(*controls_.List1);
    return line >= 0 && line < module1_.Archive.DatDirectory.RecordCount - 1 ? line : -1;
}

// Runs once Form2 has read an archive into module1_, so the record count and palette used here are
// already the new ones. The lines are replaced as a whole.
void Form1::ShowReadArchive(const QStringList& listLines) {
    QListWidget& list = *controls_.List1;
    list.clear();
    list.addItems(listLines);
    controls_.Text1->setText(FromUtf8(PlainNumber(module1_.Archive.DatDirectory.RecordCount - 1)));
    RememberOpenedArchive();
    FillPaletteMenu();
    // Opening returns to GAME.PAL; what the grid shows stays as it was painted.
    pictureControls_->SetFrameCaptionNote(PaletteCaptionNote(module1_.Archive));
    // Called directly because the archive items depend on the record count, which can change
    // without a change of selection.
    updateActions();
    emit paletteChanged();
}

// Height and width are handled apart, and an axis at or below its limit keeps its last sizes. The
// limits keep the results positive: 1901 units of height still leave Text6 101. At the design size
// of 9555 x 7395, Frame1 becomes 7455 x 6570, List1 5970 high and Text6 7155 x 5595.
void Form1::LayOutForOuterSize(int widthUnits, int heightUnits) {
    const auto setHeight = [this](QWidget& control, int units) { control.resize(control.width(), units_.ToPixelsY(units)); };
    const auto setWidth = [this](QWidget& control, int units) { control.resize(units_.ToPixelsX(units), control.height()); };
    if (heightUnits > 1900) {
        const int frameHeight = heightUnits - 825;
        setHeight(*controls_.Frame1, frameHeight);
        setHeight(*controls_.List1, frameHeight - 600);
        setHeight(*controls_.Text6, heightUnits - 1800);
    }
    if (widthUnits > 2500) {
        setWidth(*controls_.Frame1, widthUnits - 2100);
        setWidth(*controls_.Text6, widthUnits - 2400);
    }
}

// Measures the central widget, which leaves out the menu bar, and adds the fixed extras: 9330 +
// 225 = 9555 and 6690 + 705 = 7395. The central widget must therefore be set before a resize event
// arrives.
void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    const QSize client = centralWidget()->size();
    LayOutForOuterSize(units_.ToUnitsX(client.width()) + kOuterExtraWidthUnits,
                       units_.ToUnitsY(client.height()) + kOuterExtraHeightUnits);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Ends the program at once: nothing is asked and nothing is saved.
    event->accept();
    // Ends the event loop even when another window is still open.
    QCoreApplication::quit();
}

// Only watches: the event goes on to the base class, so the field still handles its own loss of
// focus. The cast holds because a FocusOut event is a QFocusEvent.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Switching to another window or opening a menu does not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == controls_.Text4) Text4_LostFocus();
            if (watched == controls_.Text5) Text5_LostFocus();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns while the dialog is still open. The main window is disabled to keep the user in the
// dialog until dialogClosed enables it again.
void Form1::mnu_open_Click() {
    form2_->ShowOverOwner();
    setEnabled(false);
}

// Goes through closeEvent, so the menu item and the title bar end the program the same way.
void Form1::mnu_exit_Click() { close(); }

// The picture view and the entry list.
PictureView Form1::View() { return PictureView{module1_, *grid_, *pictureControls_, form3(), messages_}; }

// The view is put together for this one call. The line is -1 when nothing is selected, and it is
// passed on without the range check of SelectedEntryLine.
void Form1::List1_Click() {
    PictureView view = View();
    quilmark::List1Click(view, SelectedLine(*controls_.List1));
}

void Form1::List1_DblClick() {
    PictureView view = View();
    quilmark::List1DoubleClick(view, SelectedLine(*controls_.List1));
}

void Form1::Command3_Click() {
    PictureView view = View();
    ShowPreviousIcon(view);
}

void Form1::Command4_Click() {
    PictureView view = View();
    ShowNextIcon(view);
}

void Form1::Command5_Click() {
    PictureView view = View();
    StartMotion(view);
}

void Form1::Command6_Click() {
    PictureView view = View();
    ShowNextSeries(view);
}

// Each timeout makes one animation step. StartUp stops the timer, so no step comes until it is
// started.
void Form1::Timer1_Timer() {
    PictureView view = View();
    AnimationTick(view);
}

// Reached from the Escape key and from Form2 just before it reads an archive, so the animation is
// stopped before the data under it changes.
void Form1::StopAnimation() {
    PictureView view = View();
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // view.
    quilmark::StopAnimation(view);
}

// Called by eventFilter only when the focus really leaves the field, not when a menu opens or
// another window becomes active.
void Form1::Text4_LostFocus() {
    PictureView view = View();
    quilmark::Text4LostFocus(view);
}

void Form1::Text5_LostFocus() {
    PictureView view = View();
    quilmark::Text5LostFocus(view);
}

// The box number comes from the grid's signal, while the entry is the list's selected line at the
// moment of the double-click.
void Form1::shp_image_DblClick(int box) {
    PictureView view = View();
    ShowIconData(view, box, SelectedLine(*controls_.List1));
}

}  // namespace quilmark::gui
