/*
 * Checks the main window, the progress window and the drive, folder and file lists as live
 * widgets. Tests of the whole program build a Shell, with its own shared state, scratch folder and
 * message sink; tests of the lists alone use a Picker, which joins them through a FolderPicker
 * without a main window. Input goes in as menu triggers, events or direct calls, and results are
 * read from the widgets, the shared state and the recorded messages. Tests here that send mouse
 * input first show the widget and wait until it is exposed.
 */
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>

#include "archive/form2.h"
#include "reports/form6.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell/form3.h"
#include "shell/list_click_events.h"
#include "shell/message_box_sink.h"
#include "shell_fixture.h"
#include "sprite/picture_box.h"
#include "sprite/qt_picture_box_grid.h"
#include "sprite_fixtures.h"
#include "tools/form4.h"
#include "tools/form5.h"

namespace quilmark::testing {

using gui::Form1;

// The events a real double-click delivers to a widget: press, release, a second press shortly
// after, the double-click itself, release. (QTest's own double-click sends the double-click alone.)
void DoubleClick(QWidget* widget, QPoint place) {
    // Every call starts 10,000 ms after the one before, so presses from two calls cannot be taken
    // for one double-click. The first call runs from 1,010,000 to 1,010,170 and the next starts at
    // 1,020,000.
    static quint64 timestamp = 1'000'000;
    timestamp += 10'000;
    const auto send = [&](QEvent::Type type, quint64 at) {
        // Qt wants the buttons held after the event, so a release reports none although the left
        // button caused it.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, place, widget->mapToGlobal(place), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(at);
        // sendEvent delivers at once, so the event may live on the stack, and its handlers have
        // finished before the next one is sent.
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, timestamp);
    send(QEvent::MouseButtonRelease, timestamp + 50);
    send(QEvent::MouseButtonPress, timestamp + 120);
    // Carries the same time as the second press; only the order of sending tells them apart.
    send(QEvent::MouseButtonDblClick, timestamp + 120);
    send(QEvent::MouseButtonRelease, timestamp + 170);
}

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void startUpState();
    void messageBoxShowsControlCharactersEscaped();
    void controlsStandWhereDesigned();
    void focusOrderFollowsTheDesign();
    void iconNamesAreReadFromTheProgramFolder();
    void resizeRulesHaveStrictThresholds_data();
    void resizeRulesHaveStrictThresholds();
    void growingTheWindowGrowsFrameListAndText();
    void exitClosesTheWindow();
    void openMenuShowsTheDialogAndDisablesTheWindow();

    void progressWindowHasNoTitleBarWithoutCaption();
    void ownWindowsAskForATitleBarWithoutButtonsAndStayAboveTheMainWindow();
    void workingMessageIsStoredAsGivenAndShownWithLineBreaks();
    void clickOnTheTextHidesAndEmptiesTheWindow();
    void barsFollowTheirRange();

    void listClickComesBeforeEveryDoubleClick();
    void downWithNothingSelectedSelectsTheFirstLine();

    void folderListShowsAncestorsAndSubFolders();
    void doubleClickOnAFolderListsItsMatchingFiles();
    void folderThatCannotBeEnteredLeavesTheListOnTheFolderInUse();
    void drivesRememberTheirFolder();
    void driveThatDoesNotAnswerFallsBackToTheRoot();
};

void ShellTest::startUpState() {
    Shell shell;
    Form1& form = *shell.Form;
    const auto& c = form.controls();
    const auto& m = form.menus();

    QCOMPARE(form.windowTitle(), QString("Quilmark -  3. 0. 1"));
    QCOMPARE(c.List1->count(), 0);
    QCOMPARE(c.Text1->text(), QString());
    QCOMPARE(c.Text5->text(), QString("300"));
    QCOMPARE(c.Text4->text(), QString("10"));
    // The window is not shown yet, so isVisible would be false for every control; isHidden tells
    // whether this one was hidden on purpose.
    QVERIFY(c.Text6->isHidden());
    QVERIFY(!c.Timer1->isActive());
    QCOMPARE(c.Frame1->title(), QString("Icon View"));

    // The object name is given as the failure text, since the line alone would not tell which
    // action of the loop failed.
    for (QAction* usable : {m.mnu_open, m.mnu_exit, m.mnu_make}) QVERIFY2(usable->isEnabled(), qPrintable(usable->objectName()));
    for (QAction* waiting : {m.mnu_ext, m.mnu_save, m.mnu_read_filelist}) {
        QVERIFY2(!waiting->isEnabled(), qPrintable(waiting->objectName()));
    }
    QVERIFY(m.mnu_slash->isSeparator());
    QVERIFY(m.mnu_skillin3->isSeparator());
    QCOMPARE(m.mnu_rep->actions().first()->text(), QString("Save filelist as \"shplist.txt\""));

    QCOMPARE(form.grid().BoxCount(), 12);
    // Boxes are numbered from 1, so 12 is the last valid number.
    for (int box = 1; box <= 12; ++box) QVERIFY(form.grid().Box(box).isHidden());
    QCOMPARE(shell.State.Sprite.BoxesLoaded, 12);
    QCOMPARE(shell.State.Sprite.MaxIcons, 300);
    QCOMPARE(shell.State.Sprite.CurrentPicture, 0);
    QCOMPARE(shell.State.Program.AppFolder, shell.Folder.Path());
    QCOMPARE(shell.State.Program.UnitsPerPixelX, form.grid().Pixels().UnitsPerPixelX);
    // No archive is open yet, so the palette must already be filled in by the start-up itself.
    QCOMPARE(shell.State.Archive.Palette[255], MakeColour(0xFC, 0x7C, 0x7C));

    QVERIFY(form.form2().isHidden());
    QCOMPARE(form.form2().controls().Dir1->Path(), shell.Folder.Path());
    QCOMPARE(shell.State.Archive.DatName, std::string("PANZER2.DAT"));
    // No prepare function was passed, so no iconlist.csv was written for the start-up to find;
    // that must not raise a message.
    QVERIFY(shell.Messages.Messages.empty());
}

void ShellTest::messageBoxShowsControlCharactersEscaped() {
    gui::MessageBoxSink sink;
    QString shown;
    // ShowMessage does not return until its box is closed. The timer is therefore set up before
    // the call and fires inside the box's own event loop, where it reads the text and accepts the
    // box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        shown = box->text();
        QCOMPARE(box->windowTitle(), QString("Quilmark"));
        box->accept();
    });
    // Escape and bell must come out as the visible texts \x1B and \x07, while CR LF becomes a
    // single line break. The characters after the two hex escapes are no hex digits, which ends
    // the escapes where intended.
    sink.ShowMessage("A.SHP\x1B]0;X\x07: gone\r\nnext line");
    QCOMPARE(shown, QString("A.SHP\\x1B]0;X\\x07: gone\nnext line"));
}

void ShellTest::controlsStandWhereDesigned() {
    Shell shell;
    const Form1& form = *shell.Form;
    const auto& c = form.controls();
    const gui::ScreenUnits& u = form.units();
    // Places are written in design units and converted with the form's own units, so the
    // expectations hold for whatever pixel ratio the screen gives.
    QCOMPARE(c.List1->geometry(), u.ToPixels(0, 735, 1695, 5715));
    QCOMPARE(c.Command6->geometry(), u.ToPixels(6120, 240, 1095, 495));
    QCOMPARE(c.Text6->geometry(), u.ToPixels(120, 840, 7095, 5535));
    QCOMPARE(c.shp_image0->geometry(), u.ToPixels(240, 840, 100, 100));
    // Geometry is relative to the parent, so the 240, 840 above counts from the corner of Frame1
    // and not from the window's.
    QCOMPARE(c.shp_image0->parentWidget(), c.Frame1);
    QCOMPARE(c.Text5->maxLength(), 3);
    QCOMPARE(c.Text4->maxLength(), 2);
    for (QLineEdit* display : {c.Text1, c.Text2, c.Text3}) QVERIFY(display->isReadOnly());
    QVERIFY(c.Text2->alignment() & Qt::AlignHCenter);
    QCOMPARE(c.List1->palette().color(QPalette::Base), QColor(192, 255, 192));
    QCOMPARE(c.Command5->toolTip(), QString("Click here to get these icons animated."));
    QCOMPARE(c.shp_image0->toolTip(), QString("Doubleclick to display data for this icon."));
    // The last box must carry the same hint as shp_image0, which shows that the hint reaches the
    // boxes of the grid too.
    QCOMPARE(form.grid().Box(12).toolTip(), c.shp_image0->toolTip());
}

void ShellTest::focusOrderFollowsTheDesign() {
    Shell shell;
    const auto& c = shell.Form->controls();
    const QList<QWidget*> designed = {c.List1, c.Text1, c.shp_image0, c.Command3, c.Text2, c.Text3,
                                      c.Text4, c.Command4, c.Command5, c.Command6, c.Text5, c.Text6};
    QList<QWidget*> chain;
    // The focus chain is a ring that also holds widgets outside the design, so those are skipped
    // and the walk ends on the count. If a designed control were missing from the ring, List1
    // would be met again and the comparison would fail.
    for (QWidget* w = c.List1; chain.size() < designed.size(); w = w->nextInFocusChain()) {
        if (designed.contains(w)) chain << w;
    }
    QCOMPARE(chain, designed);
    QCOMPARE(shell.Form->focusWidget(), c.List1);
}

void ShellTest::iconNamesAreReadFromTheProgramFolder() {
    // The file is written by the prepare function because the names are read while the form is
    // built; written after the Shell exists, it would come too late.
    Shell shell([](const ScratchFolder& folder) { folder.Write("iconlist.csv", "TANK;Tiger\r\nJEEP;Willys\r\n"); });
    QCOMPARE(shell.State.Program.IconNameTable.IconNameCount, 2);
    // The lower-case key finds JEEP, and the answer 2 for the second line shows that places count
    // from 1.
    QCOMPARE(FindIconName(shell.State.Program.IconNameTable, "jeep"), std::optional<int>(2));
}

// Qt finds this function by its _data ending and runs the test once for each row. The rows stand
// on and just past each limit, 2500 wide and 1900 high, to show that the limits themselves do not
// trigger a layout and that width and height are judged separately.
void ShellTest::resizeRulesHaveStrictThresholds_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("laysOutHeight");
    QTest::addColumn<bool>("laysOutWidth");
    QTest::newRow("at both thresholds") << 2500 << 1900 << false << false;
    QTest::newRow("one unit higher") << 2500 << 1901 << true << false;
    QTest::newRow("one unit wider") << 2501 << 1900 << false << true;
    QTest::newRow("large") << 12000 << 9000 << true << true;
}

void ShellTest::resizeRulesHaveStrictThresholds() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, laysOutHeight);
    QFETCH(bool, laysOutWidth);
    Shell shell;
    Form1& form = *shell.Form;
    const auto& c = form.controls();
    const gui::ScreenUnits& u = form.units();
    // This size is above both limits, so it sets every size by rule first. What the second call
    // leaves alone can then be told from what it lays out.
    form.LayOutForOuterSize(9000, 7000);
    const QSize frame = c.Frame1->size(), list = c.List1->size(), text = c.Text6->size();
    const QPoint framePlace = c.Frame1->pos(), listPlace = c.List1->pos(), textPlace = c.Text6->pos();

    form.LayOutForOuterSize(width, height);
    // At a height of 1901 the frame gets 1901 - 825 = 1076 units, the list 476 and the text 101.
    // At 1900 all three keep the heights from the first call.
    QCOMPARE(c.Frame1->height(), laysOutHeight ? u.ToPixelsY(height - 825) : frame.height());
    QCOMPARE(c.List1->height(), laysOutHeight ? u.ToPixelsY(height - 825 - 600) : list.height());
    QCOMPARE(c.Text6->height(), laysOutHeight ? u.ToPixelsY(height - 1800) : text.height());
    // At a width of 2501 the frame gets 401 units and the text 101.
    QCOMPARE(c.Frame1->width(), laysOutWidth ? u.ToPixelsX(width - 2100) : frame.width());
    QCOMPARE(c.Text6->width(), laysOutWidth ? u.ToPixelsX(width - 2400) : text.width());
    // The list keeps its width in every row, and no control moves: the rules change sizes only.
    QCOMPARE(c.List1->width(), list.width());
    QCOMPARE(c.Frame1->pos(), framePlace);
    QCOMPARE(c.List1->pos(), listPlace);
    QCOMPARE(c.Text6->pos(), textPlace);
}

void ShellTest::growingTheWindowGrowsFrameListAndText() {
    Shell shell;
    Form1& form = *shell.Form;
    const auto& c = form.controls();
    const gui::ScreenUnits& u = form.units();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // At the design size the rules give the frame its designed size, whatever frame the window
    // system draws around the window.
    QCOMPARE(c.Frame1->geometry(), u.ToPixels(1800, 0, 7455, 6570));
    QCOMPARE(c.List1->height(), u.ToPixelsY(6570 - 600));
    // The frame's 7455 by 6570 units stand for an outer size of 9555 by 7395, which gives the text
    // 7155 by 5595. That differs from the 7095 by 5535 it is created with, so the rules must have
    // run when the window was shown.
    QCOMPARE(c.Text6->size(), QSize(u.ToPixelsX(7455 + 2100 - 2400), u.ToPixelsY(6570 + 825 - 1800)));
    const int taller = u.ToPixelsY(300);
    const int frame = c.Frame1->height(), list = c.List1->height(), text = c.Text6->height();
    const QPoint framePlace = c.Frame1->pos();
    form.resize(form.width(), form.height() + taller);
    // The resize may reach the form later through the event loop, so this comparison is repeated
    // until it holds; the list and the text are checked after it.
    QTRY_COMPARE(c.Frame1->height(), frame + taller);
    QCOMPARE(c.List1->height(), list + taller);
    QCOMPARE(c.Text6->height(), text + taller);
    QCOMPARE(c.Frame1->pos(), framePlace);
}

void ShellTest::exitClosesTheWindow() {
    Shell shell;
    shell.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.Form.get()));
    shell.Form->menus().mnu_exit->trigger();
    QVERIFY(!shell.Form->isVisible());
}

void ShellTest::openMenuShowsTheDialogAndDisablesTheWindow() {
    Shell shell;
    shell.Form->show();
    shell.Form->menus().mnu_open->trigger();
    QVERIFY(shell.Form->form2().isVisible());
    QVERIFY(!shell.Form->isEnabled());
    // Qt passes a disabled state on to child widgets, so it is worth checking that the dialog
    // itself still takes input while the main window does not.
    QVERIFY(shell.Form->form2().isEnabled());
    QCOMPARE(shell.Form->form2().windowTitle(), QString("Quilmark -Select Panzer2.dat library"));
}

void ShellTest::progressWindowHasNoTitleBarWithoutCaption() {
    Shell shell;
    gui::Form3& form3 = shell.Form->form3();
    // Both calls must return the same window, as callers set the caption, bars and message through
    // separate calls to form3().
    QCOMPARE(&form3, &shell.Form->form3());
    QVERIFY(form3.windowFlags() & Qt::FramelessWindowHint);
    form3.Show();
    form3.SetCaption("Quilmark - File Extraction");
    QVERIFY(!(form3.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!(form3.windowFlags() & Qt::WindowCloseButtonHint));
    // Changing the flags of a window in Qt hides it, so SetCaption has to show it again when it
    // was visible before.
    QVERIFY(form3.isVisible());
    QCOMPARE(form3.windowTitle(), QString("Quilmark - File Extraction"));
    form3.SetCaption("");
    QVERIFY(form3.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form3.isVisible());
}

// No window menu, no minimise, maximise, close or help button: a bare title bar.
bool AsksForABareTitleBar(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    const Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                                    Qt::WindowContextHelpButtonHint;
    // CustomizeWindowHint switches off Qt's default title bar hints, so the title itself has to be
    // asked for explicitly.
    return (flags & Qt::CustomizeWindowHint) && (flags & Qt::WindowTitleHint) && !(flags & buttons);
}

void ShellTest::ownWindowsAskForATitleBarWithoutButtonsAndStayAboveTheMainWindow() {
    Shell shell;
    Form1& main = *shell.Form;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const auto aboveMain = [&main](const QWidget& window) {
        // The link to the owner is held by the native window, which does not exist until the
        // widget has one; hence the null check first.
        return window.windowHandle() != nullptr && window.windowHandle()->transientParent() == main.windowHandle();
    };

    gui::Form3& form3 = main.form3();
    form3.Show();
    QVERIFY(aboveMain(form3));
    form3.SetCaption("Icon-data for picture number:  1, on this screen.");  // a new native window
    QVERIFY(AsksForABareTitleBar(form3));
    QVERIFY(form3.isVisible());
    // Asked again because the new native window does not take over the old one's link by itself;
    // without it, the progress window could fall behind the main window.
    QVERIFY(aboveMain(form3));
    // Puts the progress window away through its own click handler before the dialogs are shown.
    form3.message_Click();

    main.form2().ShowOverOwner();
    main.form4().ShowOverOwner();
    main.form5().ShowOverOwner();
    main.form6().ShowOverOwner();
    // The element type is spelled out because the four addresses have different types and none
    // could be deduced.
    for (const QWidget* dialog : std::initializer_list<const QWidget*>{&main.form2(), &main.form4(), &main.form5(), &main.form6()}) {
        QVERIFY2(AsksForABareTitleBar(*dialog), qPrintable(dialog->objectName()));
        QVERIFY2(aboveMain(*dialog), qPrintable(dialog->objectName()));
    }
}

void ShellTest::workingMessageIsStoredAsGivenAndShownWithLineBreaks() {
    Shell shell;
    gui::Form3& form3 = shell.Form->form3();
    ShowWorkingMessage(form3);
    QCOMPARE(form3.Caption(), std::string("This is just to let you know, I'm working..."));
    QCOMPARE(form3.MessageText(), std::string(kWorkingMessage));
    const QString shown = form3.controls().message->text();
    // The stored text stays as given, while the label gets a plain line feed for each break and no
    // carriage return.
    QCOMPARE(shown.count('\n'), 4);
    QVERIFY(!shown.contains('\r'));
    // The blank before the break is part of the text and must not be trimmed.
    QVERIFY(shown.contains("most of the time... \nReading"));

    // QFontInfo describes the font really in use, not the one asked for, so this fails if the
    // system substitutes a proportional font.
    const QFontInfo font(form3.controls().message->font());
    QVERIFY(font.fixedPitch());
    QVERIFY(font.bold());
}

void ShellTest::clickOnTheTextHidesAndEmptiesTheWindow() {
    Shell shell;
    gui::Form3& form3 = shell.Form->form3();
    form3.Show();
    form3.SetBarsVisible(false);
    form3.SetCaption("Icon-data for picture number:  7, on this screen.");
    form3.SetMessage("Cols = 9\r\nClick >HERE< to make this message disappear...");
    QVERIFY(QTest::qWaitForWindowExposed(&form3));
    QTest::mouseClick(form3.controls().message, Qt::LeftButton);
    QVERIFY(!form3.isVisible());
    QCOMPARE(form3.Caption(), std::string());
    QCOMPARE(form3.MessageText(), std::string());
    QCOMPARE(form3.controls().message->text(), QString());
    // The click empties the texts but must not bring back the bars hidden above. The window itself
    // is hidden by now, so isHidden is asked, not isVisible.
    QVERIFY(form3.controls().ProgressBar1->isHidden());
    QVERIFY(form3.controls().Label2->isHidden());
}

void ShellTest::barsFollowTheirRange() {
    Shell shell;
    gui::Form3& form3 = shell.Form->form3();
    const auto& c = form3.controls();
    QCOMPARE(c.Label2->text(), QString("Current File Progress"));
    QCOMPARE(c.Label1->text(), QString("Total File Progress"));
    QCOMPARE(c.ProgressBar1->maximum(), 100);
    // The numbers run crosswise: TotalFiles moves ProgressBar2, and CurrentFile moves
    // ProgressBar1, while Label2 names the current file and Label1 the total.
    form3.SetBarRange(ProgressBarId::TotalFiles, 0, 40);
    form3.SetBarValue(ProgressBarId::TotalFiles, 30);
    QCOMPARE(c.ProgressBar2->maximum(), 40);
    QCOMPARE(c.ProgressBar2->value(), 30);
    QCOMPARE(c.ProgressBar1->value(), 0);
    // A range without room shows an empty bar rather than the toolkit's busy bar.
    form3.SetBarRange(ProgressBarId::CurrentFile, 0, 0);
    form3.SetBarValue(ProgressBarId::CurrentFile, 0);
    // The range actually used is left open; it only has to have some width, with the value at its
    // lower end.
    QVERIFY(c.ProgressBar1->maximum() > c.ProgressBar1->minimum());
    QCOMPARE(c.ProgressBar1->value(), c.ProgressBar1->minimum());
}

void ShellTest::listClickComesBeforeEveryDoubleClick() {
    QListWidget list;
    list.addItems({"A.SHP", "B.PAL", "C.TXT"});
    list.resize(200, 200);
    gui::ListClickEvents events(list);
    QStringList seen;
    // Both handlers name the current line, so the order of the entries in seen also shows that the
    // line is already current when the signal comes.
    connect(&events, &gui::ListClickEvents::click, [&] { seen << "click " + list.currentItem()->text(); });
    connect(&events, &gui::ListClickEvents::doubleClick, [&] { seen << "double " + list.currentItem()->text(); });
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QPoint second = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    // Exactly one click, although the press both selects the line and counts as a mouse click.
    QCOMPARE(seen, QStringList({"click B.PAL"}));
    // A double-click on the selected line still runs the click first.
    seen.clear();
    DoubleClick(list.viewport(), second);
    // DoubleClick sends two presses besides the double-click event, yet one click and one
    // double-click are expected.
    QCOMPARE(seen, QStringList({"click B.PAL", "double B.PAL"}));

    seen.clear();
    // The same holds for a line that was not selected before: the click has to come first, so that
    // the double-click finds its work done.
    DoubleClick(list.viewport(), list.visualItemRect(list.item(2)).center());
    QCOMPARE(seen, QStringList({"click C.TXT", "double C.TXT"}));

    seen.clear();
    QTest::keyClick(list.viewport(), Qt::Key_Up);
    // Moving with the keyboard counts as a click on the line reached.
    QCOMPARE(seen, QStringList({"click B.PAL"}));
    seen.clear();
    // Emptying the list changes the current line too, but must not raise a click: the handlers
    // read currentItem(), and there would be no line to name.
    list.clear();
    QCOMPARE(seen, QStringList());
}

void ShellTest::downWithNothingSelectedSelectsTheFirstLine() {
    Shell shell;
    Form1& form = *shell.Form;
    const std::string path = shell.Folder.Write("PANZER2.DAT", BuildArchiveBytes({{"A.TXT", Bytes("a")}, {"B.TXT", Bytes("b")}}));
    form.form2().OpenFromCommandLine(path);
    form.show();
    // Keyboard focus works only in an active window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QListWidget& list = *form.controls().List1;
    list.setFocus(Qt::TabFocusReason);
    QCOMPARE(list.currentRow(), 0);  // the focus frame, no selection
    QVERIFY(list.selectedItems().isEmpty());

    // Row 0 is already current, so a plain move down would go to row 1 and the first line could
    // not be reached this way. The first press has to select row 0 instead, and the second moves
    // on.
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.selectedItems(), QList<QListWidgetItem*>{list.item(0)});
    QCOMPARE(form.controls().Frame1->title(), QString("A.TXT"));  // the click ran
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.selectedItems(), QList<QListWidgetItem*>{list.item(1)});
    QCOMPARE(form.controls().Frame1->title(), QString("B.TXT"));
}

// The three lists standing alone, over a folder tree made by the test.
struct Picker {
    RecordingMessageSink Messages;
    gui::DriveList Drive1;
    gui::FolderList Dir1;
    gui::FileList File1;
    // Declared last because it is built from the three lists and the sink, which have to exist
    // before it and outlive it.
    gui::FolderPicker Chain{Drive1, Dir1, File1, Messages};

    explicit Picker(const std::vector<std::string>& drives) { Drive1.SetDrives(drives); }
};

// Turns the names into standard strings, so that QCOMPARE gets the same type on both sides.
std::vector<std::string> Names(const QStringList& list) {
    std::vector<std::string> names;
    for (const QString& name : list) names.push_back(name.toStdString());
    return names;
}

void MakeTree(const ScratchFolder& folder) {
    // The order counts: create_directory makes one level at a time, so games has to come before
    // games/old. The names starting with a dot, here and among the files, are there to be left out
    // of the lists.
    for (const char* sub : {"games", "games/old", "Alpha", ".secret"}) std::filesystem::create_directory(folder.File(sub));
    for (const char* file : {"games/panzer2.dat", "games/readme.txt", "games/.PANZER2.DAT", "Alpha/PANZER2.DAT"}) {
        folder.Write(file, "x");
    }
}

void ShellTest::folderListShowsAncestorsAndSubFolders() {
    ScratchFolder folder;
    MakeTree(folder);
    Picker picker({"/"});
    picker.Chain.SetFolder(folder.Path());

    // For a folder /tmp/x the lines are /, /tmp, /tmp/x, /tmp/x/Alpha and /tmp/x/games.
    std::vector<std::string> expected{"/"};
    std::string ancestor;
    for (const QString& part : QString::fromStdString(folder.Path()).split('/', Qt::SkipEmptyParts)) {
        ancestor += "/" + part.toStdString();
        expected.push_back(ancestor);
    }
    expected.push_back(folder.File("Alpha"));  // sub-folders by name without regard to case, hidden ones left out
    expected.push_back(folder.File("games"));
    QCOMPARE(picker.Dir1.LinePaths(), expected);
    QCOMPARE(picker.File1.Folder(), folder.Path());
}

void ShellTest::doubleClickOnAFolderListsItsMatchingFiles() {
    ScratchFolder folder;
    MakeTree(folder);
    Picker picker({"/"});
    picker.File1.SetPattern("PANZER2.DAT");
    picker.Chain.SetFolder(folder.Path());
    // The top of the tree holds folders only; the PANZER2.DAT in Alpha and in games must not show
    // through.
    QVERIFY(picker.File1.FileNames().isEmpty());
    // Attached after SetFolder, so the count below belongs to the double-click alone.
    QSignalSpy folderChanged(&picker.Chain, &gui::FolderPicker::folderChanged);

    picker.Dir1.resize(300, 400);
    picker.Dir1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker.Dir1));
    const QList<QListWidgetItem*> games = picker.Dir1.findItems("games", Qt::MatchExactly);
    QCOMPARE(games.size(), 1);
    DoubleClick(picker.Dir1.viewport(), picker.Dir1.visualItemRect(games.first()).center());

    QCOMPARE(picker.Dir1.Path(), folder.File("games"));
    QCOMPARE(picker.File1.Folder(), folder.File("games"));
    // The pattern is in capitals and the file name is not, so case is ignored; .PANZER2.DAT is
    // left out as hidden.
    QCOMPARE(Names(picker.File1.FileNames()), std::vector<std::string>({"panzer2.dat"}));
    QCOMPARE(folderChanged.count(), 1);

    picker.File1.SetPattern("*.TXT;*.dat");
    // Patterns are separated by semicolons, and the result is ordered by name, not by pattern:
    // panzer2.dat comes first although *.TXT does in the pattern.
    QCOMPARE(Names(picker.File1.FileNames()), std::vector<std::string>({"panzer2.dat", "readme.txt"}));
    // An empty pattern lets every file through that is not hidden.
    picker.File1.SetPattern("");
    QCOMPARE(picker.File1.FileNames().size(), 2);  // the hidden file stays out
    QVERIFY(picker.Messages.Messages.empty());
}

void ShellTest::folderThatCannotBeEnteredLeavesTheListOnTheFolderInUse() {
    ScratchFolder folder;
    MakeTree(folder);
    Picker picker({"/"});
    picker.Chain.SetFolder(folder.Path());
    picker.Dir1.resize(300, 400);
    picker.Dir1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker.Dir1));
    // Gone since it was listed: a folder that cannot be entered, also for root.
    std::filesystem::remove_all(folder.File("games"));
    const QList<QListWidgetItem*> games = picker.Dir1.findItems("games", Qt::MatchExactly);
    DoubleClick(picker.Dir1.viewport(), picker.Dir1.visualItemRect(games.first()).center());

    QCOMPARE(picker.Messages.Messages.size(), std::size_t{1});
    QCOMPARE(picker.Dir1.Path(), folder.Path());
    QCOMPARE(picker.File1.Folder(), folder.Path());
    // Repeated until it holds, as the list may be filled anew only after the double-click has been
    // dealt with.
    QTRY_VERIFY(picker.Dir1.findItems("games", Qt::MatchExactly).isEmpty());
    const QListWidgetItem* shown = picker.Dir1.currentItem();
    QVERIFY(shown != nullptr);
    // The line shows a short name, so the full path is read from the item's data.
    QCOMPARE(shown->data(gui::FolderList::kFolderPathRole).toString().toStdString(), folder.Path());
    QCOMPARE(picker.Dir1.selectedItems(), QList<QListWidgetItem*>{picker.Dir1.currentItem()});
}

void ShellTest::drivesRememberTheirFolder() {
    ScratchFolder folder;
    MakeTree(folder);
    // An ordinary folder plays the second drive, which needs no real volume and lies inside the
    // first drive's tree.
    const std::string volume = folder.File("games");
    Picker picker({"/", volume});
    picker.Chain.SetFolder(folder.File("Alpha"));
    // Alpha is not below games, so only the root drive can hold it.
    QCOMPARE(picker.Drive1.Drive(), std::string("/"));
    picker.Drive1.SelectDrive(volume);
    QCOMPARE(picker.Dir1.Path(), volume);
    picker.Chain.SetFolder(folder.File("games/old"));
    // games/old lies below both drives; the one with the longer path has to win.
    QCOMPARE(picker.Drive1.Drive(), volume);
    picker.Drive1.SelectDrive("/");
    // The root drive returns to Alpha, its own last folder, and not to games/old, which was
    // reached on the other drive.
    QCOMPARE(picker.Dir1.Path(), folder.File("Alpha"));
    picker.Drive1.SelectDrive(volume);
    QCOMPARE(picker.Dir1.Path(), folder.File("games/old"));
    QCOMPARE(picker.File1.Folder(), folder.File("games/old"));
}

void ShellTest::driveThatDoesNotAnswerFallsBackToTheRoot() {
    ScratchFolder folder;
    MakeTree(folder);
    // Never created, so choosing it as a drive has to fail.
    const std::string gone = folder.File("no-medium");
    Picker picker({"/", gone});
    picker.Chain.SetFolder(folder.File("games"));
    QSignalSpy driveChanged(&picker.Chain, &gui::FolderPicker::driveChanged);

    picker.Drive1.setCurrentIndex(1);  // as the user picks it

    QCOMPARE(picker.Messages.Messages.size(), std::size_t{1});
    // The breaks in this text are line feed first, then carriage return, and are compared exactly
    // so; the drive's path stands between > and <.
    QCOMPARE(picker.Messages.Messages.front(),
             "You are trying to access a Drive that isn't responding.\n\rDrive in error: >" + gone +
                 "<\n\rCheck that the Drive is working properly, and has a Diskette or CD-ROM inserted. Then try again.");
    QCOMPARE(picker.Drive1.Drive(), std::string("/"));
    // After a failure the list goes to the root itself and not to games, the folder last used on
    // that drive.
    QCOMPARE(picker.Dir1.Path(), std::string("/"));
    QCOMPARE(picker.File1.Folder(), std::string("/"));
    // Only a lower bound, since falling back to the root may signal a change as well.
    QVERIFY(driveChanged.count() >= 1);
}

}  // namespace quilmark::testing

// Supplies a main that creates the application object the widgets need and runs the private slots
// as tests.
QTEST_MAIN(quilmark::testing::ShellTest)
#include "shell_test.moc"
