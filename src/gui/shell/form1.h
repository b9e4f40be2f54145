#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/message_sink.h"
#include "module1.h"
#include "picture/grid_picture.h"
#include "picture/picture_box_menu.h"
#include "shell/form1_controls.h"
#include "shell/form1_menus.h"
#include "shell/recent_archives_store.h"
#include "shell/screen_units.h"
#include "shell/shell_settings.h"
#include "shell/user_choices.h"
#include "sprite/picture_view.h"

class QTimer;

namespace quilmark::gui {

class ArchiveDiffWindow;
class Form1PictureControls;
class Form2;
class Form3;
class Form4;
class Form5;
class Form6;
class ListClickEvents;
class PictureWindow;
class QtPictureBoxGrid;

// The main window and the program's start-up object: the entry list, the picture view with its
// buttons and fields, and the menus that open the other windows. Creating it runs the start-up;
// closing it, or File > Exit, ends the program.
//
// The shared state, the message sink, the controls, the picture box grid, the open dialog and
// the progress window are all reachable from here; the handlers of the picture view, the entry
// list and the tools menus are the slots below. File choosers and confirmations go through the
// injected UserChoices, as messages go through the message sink.
class Form1 : public QMainWindow {
    Q_OBJECT

public:
    Form1(Module1& module1, MessageSink& messages, UserChoices& choices, const ShellSettings& settings);
    ~Form1() override;

    Module1& module1() const { return module1_; }
    MessageSink& messages() const { return messages_; }
    const Form1Controls& controls() const { return controls_; }
    const Form1Menus& menus() const { return menus_; }
    const ScreenUnits& units() const { return units_; }
    QtPictureBoxGrid& grid() const { return *grid_; }
    Form2& form2() const { return *form2_; }
    // Created the first time anything asks for it.
    Form3& form3();
    // The extraction, building and comparison dialogs, created when their menu items are first used.
    Form4& form4();
    Form5& form5();
    Form6& form6();
    // The differences window, created the first time a comparison is shown.
    ArchiveDiffWindow& diffWindow();

    // The archives opened last, most recent first, as File > Recent archives lists them.
    const std::vector<std::string>& RecentArchives() const { return recent_; }
    // The picture window, created the first time a picture is opened in it.
    PictureWindow& pictureWindow();
    const PictureBoxMenu& pictureMenu() const { return pictureMenu_; }

    // "Quilmark - " and the version numbers in sign-padded form.
    static QString VersionCaption();

    // The resize rules, for an outer window size in screen units.
    void LayOutForOuterSize(int widthUnits, int heightUnits);

    // Decides which menu items can be used.
    void updateActions();

public slots:
    void mnu_open_Click();
    void mnu_exit_Click();
    // Import/export and Reports menus.
    void mnu_ext_Click();
    void mnu_make_Click();
    void mnu_save_Click();
    void mnu_read_filelist_Click();
    void mnu_import_Click();
    void mnu_put_Click();
    void mnu_remove_Click();
    void mnu_diff_Click();
    // File > Recent archives, item `item` (from 0).
    void mnu_recent_Click(int item);
    // View, palette `item` (from 0) of those the open archive offers.
    void mnu_palette_Click(int item);

    // Entry list.
    void List1_Click();
    void List1_DblClick();

    // Picture view.
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Timer1_Timer();
    // Esc, and the start of another archive's read.
    void StopAnimation();
    void Text4_LostFocus();
    void Text5_LostFocus();
    void shp_image_DblClick(int box);
    // A right-click on a box: the picture menu, when the box shows a picture of a sprite entry.
    void shp_image_ContextMenu(int box, QPoint globalPosition);
    // The picture menu's items, for the picture it was opened on.
    void mnu_save_png_Click();
    void mnu_copy_picture_Click();
    void mnu_export_pictures_Click();
    void mnu_picture_window_Click();

signals:
    // The colours in use changed (a palette was chosen, or an archive opened); whatever paints
    // pictures in them follows.
    void paletteChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartUp(const ShellSettings& settings);
    void ConnectHandlers();
    void ShowReadArchive(const QStringList& listLines);
    // The selected line when it is an entry (the EndRecord's empty last line is none); else -1.
    int SelectedEntryLine() const;
    // The recent archives' items and what a drop needs.
    void CreateOpeningParts();
    void OpenDroppedArchive();
    void RememberOpenedArchive();
    void FillRecentMenu();
    void FillPaletteMenu();
    // Which palette items can be chosen, and which is in use; only opening and choosing change it.
    void MarkPaletteInUse();
    // Runs a put or a remove of the archive at archivePath with the progress window, then reads
    // the archive again; edit gives the message for the user.
    void RunArchiveEdit(const std::string& archivePath, const std::function<std::string(ProgressWindow&)>& edit);
    // Runs a job of the modder's tools with the progress window and gives its message for the
    // user; when it fails, shows why and gives nothing.
    std::optional<std::string> RunWithProgress(const std::function<std::string(ProgressWindow&)>& job);
    // The picture window repaints in the colours in use when they change for its archive.
    void FollowPaletteInPictureWindow();
    // What the picture view's handlers work on.
    PictureView View();

    Module1& module1_;
    MessageSink& messages_;
    UserChoices& choices_;
    RecentArchivesStore recentStore_;
    std::vector<std::string> recent_;
    bool recentFailureShown_ = false;
    QTimer* dropTimer_ = nullptr;
    std::string droppedArchive_;
    ScreenUnits units_;
    Form1Controls controls_;
    Form1Menus menus_;
    std::unique_ptr<QtPictureBoxGrid> grid_;
    std::unique_ptr<Form1PictureControls> pictureControls_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Form3> form3_;
    std::unique_ptr<Form4> form4_;
    std::unique_ptr<Form5> form5_;
    std::unique_ptr<Form6> form6_;
    std::unique_ptr<ArchiveDiffWindow> diffWindow_;
    std::unique_ptr<PictureWindow> pictureWindow_;
    PictureBoxMenu pictureMenu_;
    std::optional<GridPicture> menuPicture_;  // the picture the menu was opened on
    ImportChoice lastImport_;                 // offered again by the next import
    ListClickEvents* list1Events_ = nullptr;
};

}  // namespace quilmark::gui
