/*
 * Checks the two tool dialogs of the main window, Form4 for extracting the open archive and Form5
 * for building a new one, and the pacing of their progress output. A test opens a dialog through
 * its menu action, fills the fields or moves the folder picker, and clicks a button. The run is
 * over when the click returns, so the files on disk, the recorded messages and the visibility of
 * the windows can be checked straight after it. Dialogs and the progress window belong to one main
 * window and keep their state between runs, which several tests rely on.
 */
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>

#include "archive/dat_writer.h"
#include "archive/form2.h"
#include "shell/display_text.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell/form3.h"
#include "recording_progress_window.h"
#include "shell_fixture.h"
#include "tools/form4.h"
#include "tools/form5.h"
#include "tools/paced_progress.h"

namespace quilmark::testing {

namespace fs = std::filesystem;
using gui::Form4;
using gui::Form5;

// A started main window with an archive of two entries open, and a work folder beside it.
struct OpenedShell {
    // The order of the members matters: the paths and the working folder are made from
    // Main.Folder, so Main must be constructed first. Destruction runs backwards, so Working goes
    // while the scratch folder still exists.
    Shell Main;
    std::string ArchivePath;
    std::string Work;
    WorkingFolder Working;

    OpenedShell()
        : ArchivePath(Main.Folder.File("game/PANZER2.DAT")), Work(Main.Folder.File("work")), Working(Main.Folder.Path()) {
        // The folders must stand before the archive is written into one of them, and the archive
        // before it is opened.
        fs::create_directories(Main.Folder.File("game"));
        fs::create_directories(Work);
        Main.Folder.Write("game/PANZER2.DAT", BuildArchiveBytes({{"A.SHP", Bytes("first")}, {"MY FILE.PAL", Bytes("p")}}));
        Main.Form->form2().OpenFromCommandLine(ArchivePath);
    }
};

class ToolsGuiTest : public QObject {
    Q_OBJECT

private slots:
    void extractionDialogStandsAsDesigned();
    void extractionWritesTheEntriesAndBringsTheMainWindowBack();
    void refusedFolderKeepsTheDialogOpen();
    void failedExtractionEndsAsAFinishedRun();
    void extractionIntoTheArchivesFolderNamesTheEntryItSkips();
    void everyRunStartsItsBarsAtTheirMinimum();
    void makeNewFolderMovesTheListsIntoIt();
    void makeNewFolderFailureShowsTheErrorNumber();
    void cancelKeepsTheFieldsForNextTime();

    void buildingDialogStandsAsDesigned();
    void buildingWritesTheArchiveAndLeavesTheOpenOneAlone();
    void optionTwoBuildsModgenDat();
    void typedFolderIsTheOnePacked();
    void refusedOrFailedBuild();
    void buildKeepsTheOlderArchivesSpellingAndSaysSo();
    void repaintsArePacedEverythingElsePassesOn();
};

void ToolsGuiTest::extractionDialogStandsAsDesigned() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    // With an archive open the extraction command is enabled; the dialog then takes the main
    // window's place on screen instead of standing over it.
    QVERIFY(main.menus().mnu_ext->isEnabled());
    main.show();
    main.menus().mnu_ext->trigger();
    Form4& form = main.form4();
    QVERIFY(form.isVisible());
    QVERIFY(!main.isVisible());
    QCOMPARE(form.windowTitle(), QString("Extract Files from Current DAT-File"));
    QCOMPARE(form.size(), QSize(496, 323));
    // The title bar offers neither a close button nor a system menu, so the dialog's own buttons
    // are the ways out that these tests use.
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));

    const gui::Form4Controls& c = form.controls();
    QCOMPARE(c.Drive1->geometry(), QRect(14, 7, 141, 21));
    QCOMPARE(c.Dir1->geometry(), QRect(14, 35, 141, 171));
    QCOMPARE(c.File1->geometry(), QRect(161, 7, 120, 201));
    QCOMPARE(c.Command2->geometry(), QRect(287, 7, 204, 57));
    QCOMPARE(c.Picture1->geometry(), QRect(287, 70, 204, 120));
    QCOMPARE(c.Command3->geometry(), QRect(287, 196, 197, 43));
    QCOMPARE(c.Label1->geometry(), QRect(14, 224, 148, 15));
    QCOMPARE(c.Text1->geometry(), QRect(14, 245, 470, 22));
    QCOMPARE(c.Command1->geometry(), QRect(14, 280, 169, 36));
    QCOMPARE(c.Label2->geometry(), QRect(231, 273, 253, 22));
    QCOMPARE(c.Text2->geometry(), QRect(231, 294, 253, 22));
    // The text is compared exactly, including the two blanks before "Files".
    QCOMPARE(c.Command2->text(), QString("Extract All  Files to \"Current Folder\""));
    QCOMPARE(c.Command3->text(), QString("Cancel"));
    QCOMPARE(c.Command1->text(), QString("Make New Folder"));
    QCOMPARE(c.Label1->text(), QString("Current Folder:"));
    QCOMPARE(c.Label2->text(), QString("New Folder Name:"));
    QCOMPARE(c.Drive1->palette().color(QPalette::Button), QColor(192, 255, 255));
    QCOMPARE(c.Dir1->palette().color(QPalette::Base), QColor(192, 255, 192));
    // The size is read as pointSizeF because 9.75 is not a whole number and pointSize would lose
    // the fraction. QVERIFY2 prints the object name, so a failure tells which control it was.
    for (QWidget* bold : std::initializer_list<QWidget*>{c.Command1, c.Command2, c.Command3, c.Label1}) {
        QVERIFY2(bold->font().bold(), qPrintable(bold->objectName()));
        QCOMPARE(bold->font().pointSizeF(), 9.75);
    }
    QVERIFY(!c.Label2->font().bold());
    QCOMPARE(c.Label2->font().pointSizeF(), 9.75);
    // Load: the folder field shows the folder list's folder, the working folder.
    QCOMPARE(c.Dir1->Path(), shell.Main.Folder.Path());
    QCOMPARE(c.Text1->text(), gui::FromUtf8(shell.Main.Folder.Path()));
    QCOMPARE(c.Text2->text(), QString());

    // Moving the folder list overwrites Text1. It does not work the other way round: typing into
    // Text1 leaves the folder list where it is, so tests that need both set the picker first.
    form.picker().SetFolder(shell.Work);
    QCOMPARE(c.Text1->text(), gui::FromUtf8(shell.Work));  // the field follows the folder list
}

void ToolsGuiTest::extractionWritesTheEntriesAndBringsTheMainWindowBack() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.show();
    main.menus().mnu_ext->trigger();
    Form4& form = main.form4();
    form.controls().Text1->setText(gui::FromUtf8(shell.Work));  // typed, without the trailing separator
    QTest::mouseClick(form.controls().Command2, Qt::LeftButton);

    // The file keeps the blank of its entry name, although the main window's list shows the same
    // entry as MYFILE.PAL.
    QCOMPARE(FolderNames(shell.Work), (std::vector<std::string>{"A.SHP", "MY FILE.PAL"}));
    QCOMPARE(ReadAll(shell.Work + "/A.SHP"), Bytes("first"));
    QCOMPARE(shell.Main.Messages.Messages,
             std::vector<std::string>{"All files from " + shell.ArchivePath + " has been extracted into: " + shell.Work +
                                      "/"});
    QVERIFY(!form.isVisible());
    QVERIFY(main.isVisible());
    gui::Form3& progress = main.form3();
    QVERIFY(!progress.isVisible());
    // Hiding the progress window does not reset it, so the caption and last message of a finished
    // run can still be read here.
    QCOMPARE(progress.Caption(), std::string("Quilmark - "));
    // A child of a hidden window is never visible, so !isVisible() would prove nothing. isHidden()
    // is true because the bar itself was hidden.
    QVERIFY(progress.controls().ProgressBar1->isHidden());
    QVERIFY(progress.MessageText().find("File number:      2") != std::string::npos);
}

void ToolsGuiTest::refusedFolderKeepsTheDialogOpen() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.show();
    main.menus().mnu_ext->trigger();
    Form4& form = main.form4();
    // Both folders go through the same open dialog, which works because a refusal does not close
    // it. Messages are cleared per pass so that the count of 1 belongs to this folder.
    for (const std::string& folder : {std::string("/"), shell.Main.Folder.Path()}) {  // a root; the program's folder
        shell.Main.Messages.Messages.clear();
        form.controls().Text1->setText(gui::FromUtf8(folder));
        QTest::mouseClick(form.controls().Command2, Qt::LeftButton);
        QCOMPARE(shell.Main.Messages.Messages.size(), std::size_t{1});
        // The message shows the folder with a closing separator, but adds none where there is one
        // already: "/" stays "/" and does not become "//".
        const std::string shown = folder == "/" ? "/" : folder + "/";
        QCOMPARE(shell.Main.Messages.Messages[0],
                 "You must have a special folder for extracting files.\r\nThis folder cannot be a Root-Folder like "
                 "'C:' nor can it be the same folder as this program is installed.\r\nCurrent Folder = " + shown);
        QVERIFY(form.isVisible());
        QVERIFY(!main.isVisible());
        QVERIFY(!main.form3().isVisible());
    }
    // The two folders made by the fixture are still the whole content, so nothing was extracted
    // before the refusal.
    QCOMPARE(FolderNames(shell.Main.Folder.Path()), (std::vector<std::string>{"game", "work"}));
}

void ToolsGuiTest::failedExtractionEndsAsAFinishedRun() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.show();
    main.menus().mnu_ext->trigger();
    Form4& form = main.form4();
    // This folder is never created. It passes the check for forbidden folders, so the failure
    // comes from the run itself and not from a refusal that would leave the dialog open.
    const std::string missing = shell.Main.Folder.File("missing");
    form.controls().Text1->setText(gui::FromUtf8(missing));
    QTest::mouseClick(form.controls().Command2, Qt::LeftButton);
    QCOMPARE(shell.Main.Messages.Messages.size(), std::size_t{1});
    // The message starts with the folder that failed; the reason behind the colon is left open
    // here.
    QVERIFY(shell.Main.Messages.Messages[0].starts_with(missing + "/: "));
    QVERIFY(!form.isVisible());
    QVERIFY(main.isVisible());
    QVERIFY(!main.form3().isVisible());
    // The caption is the same as after a successful run, so a failure leaves no half-finished
    // state in the progress window.
    QCOMPARE(main.form3().Caption(), std::string("Quilmark - "));
}

// The values both bars of the progress window show when its text is painted.
class BarsAtPaint : public QObject {
public:
    // The filter sits on the message label but reads both bars, so text and bar values are taken
    // at the same moment, just before the label is painted. The window is held by reference and
    // must outlive this object.
    explicit BarsAtPaint(gui::Form3& window) : window_(window) { window.controls().message->installEventFilter(this); }
    std::vector<std::pair<std::string, std::pair<int, int>>> Seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const gui::Form3Controls& c = window_.controls();
            Seen.push_back({window_.MessageText(), {c.ProgressBar1->value(), c.ProgressBar2->value()}});
        }
        // The event is passed on, so the label still paints itself.
        return false;
    }

private:
    gui::Form3& window_;
};

void ToolsGuiTest::everyRunStartsItsBarsAtTheirMinimum() {
    OpenedShell shell;
    // Enough entries to move the total bar, each large enough to fill the per-file bar.
    std::vector<ArchiveMember> members;
    // These are 50 entries of 2048 bytes, named E0 to E49.
    for (int i = 0; i < 50; ++i) members.push_back({"E" + std::to_string(i), std::vector<std::uint8_t>(2048, 1)});
    shell.Main.Folder.Write("game/PANZER2.DAT", BuildArchiveBytes(members));
    gui::Form1& main = *shell.Main.Form;
    // The fixture has already opened the two-entry archive at this path, so the rewritten file
    // must be opened again before its 50 entries count.
    main.form2().OpenFromCommandLine(shell.ArchivePath);
    main.show();
    gui::Form3& progress = main.form3();
    BarsAtPaint bars(progress);
    // The first paint of a run, with the bars as it shows them.
    const auto firstPaint = [&bars](QPushButton* start) {
        // What an earlier run painted is dropped first, so the front element is the first paint of
        // the run started by this click.
        bars.Seen.clear();
        QTest::mouseClick(start, Qt::LeftButton);
        // If nothing was painted, -1 stands in for both values. No bar is expected there, so the
        // comparison fails plainly instead of front() being called on an empty vector.
        return bars.Seen.empty() ? std::make_pair(std::string(), std::make_pair(-1, -1)) : bars.Seen.front();
    };
    // The second pass is the real test: the bars still hold the end values of the first run, and a
    // missing reset would show them in the first paint.
    for (int run = 1; run <= 2; ++run) {
        main.menus().mnu_ext->trigger();
        main.form4().controls().Text1->setText(gui::FromUtf8(shell.Work));
        const auto [text, values] = firstPaint(main.form4().controls().Command2);
        QVERIFY2(text.find("File number:      1") != std::string::npos, text.c_str());
        QCOMPARE(values, std::make_pair(0, 0));
    }
    // The run left the bars where it ended them.
    QCOMPARE(progress.controls().ProgressBar1->value(), 2048);
    QCOMPARE(progress.controls().ProgressBar2->value(), 48);

    main.menus().mnu_make->trigger();
    // The work folder now holds the extracted files, which gives the build something to pack. It
    // reports through the same progress window as the extraction.
    main.form5().picker().SetFolder(shell.Work);
    QCOMPARE(firstPaint(main.form5().controls().Command1).second, std::make_pair(0, 0));
}

void ToolsGuiTest::extractionIntoTheArchivesFolderNamesTheEntryItSkips() {
    Shell shell;
    // This test needs an archive of its own and so starts from a plain Shell; the working folder
    // is set by hand, as OpenedShell would do it.
    WorkingFolder working(shell.Folder.Path());
    fs::create_directories(shell.Folder.File("game"));
    const std::vector<std::uint8_t> archiveBytes =
        BuildArchiveBytes({{"PANZER2.DAT", Bytes("entry")}, {"B.SHP", Bytes("b")}});
    const std::string archive = shell.Folder.Write("game/PANZER2.DAT", archiveBytes);
    gui::Form1& main = *shell.Form;
    main.form2().OpenFromCommandLine(archive);
    main.menus().mnu_ext->trigger();
    // The target is the folder of the open archive, and the first entry has the archive's own
    // name. Writing that entry would overwrite the file still being read.
    main.form4().controls().Text1->setText(gui::FromUtf8(shell.Folder.File("game")));
    QTest::mouseClick(main.form4().controls().Command2, Qt::LeftButton);
    // A skipped entry does not stop the run. The usual message comes first, then the count, then
    // the entry with its number counted from 1.
    QCOMPARE(shell.Messages.Messages,
             std::vector<std::string>{"All files from " + archive + " has been extracted into: " +
                                      shell.Folder.File("game/") +
                                      "\r\n\r\n1 entry was not written:"
                                      "\r\nFile number:  1 \"PANZER2.DAT\": that file is the archive being read"});
    // The archive must be unchanged byte for byte, while the other entry was written beside it.
    QCOMPARE(ReadAll(archive), archiveBytes);
    QCOMPARE(ReadAll(shell.Folder.File("game/B.SHP")), Bytes("b"));
}

void ToolsGuiTest::makeNewFolderMovesTheListsIntoIt() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.menus().mnu_ext->trigger();
    Form4& form = main.form4();
    const gui::Form4Controls& c = form.controls();
    form.picker().SetFolder(shell.Work);

    // A name of nothing but blanks counts as no name: no folder is made and no message is shown.
    c.Text2->setText("   ");
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QVERIFY(FolderNames(shell.Work).empty());
    QVERIFY(shell.Main.Messages.Messages.empty());

    c.Text2->setText("new one");
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QVERIFY(fs::is_directory(shell.Work + "/new one"));
    // Making the folder also enters it: the folder list, the file list and the text field must
    // agree on the new path, or the next extraction would go somewhere else than shown.
    QCOMPARE(c.Dir1->Path(), shell.Work + "/new one");
    QCOMPARE(c.File1->Folder(), shell.Work + "/new one");
    QCOMPARE(c.Text1->text(), gui::FromUtf8(shell.Work + "/new one"));
    QCOMPARE(c.Text2->text(), QString("new one"));  // not cleared
    QVERIFY(shell.Main.Messages.Messages.empty());
}

void ToolsGuiTest::makeNewFolderFailureShowsTheErrorNumber() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.menus().mnu_ext->trigger();
    Form4& form = main.form4();
    const gui::Form4Controls& c = form.controls();
    form.picker().SetFolder(shell.Work);
    // The new folder is made below the folder in Text1, not below the one in the folder list. The
    // parent does not exist, so the system reports error 2, ENOENT, for missing/x.
    c.Text1->setText(gui::FromUtf8(shell.Main.Folder.File("missing")));
    c.Text2->setText("x");
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QCOMPARE(shell.Main.Messages.Messages.size(), std::size_t{1});
    QVERIFY(shell.Main.Messages.Messages[0].starts_with(
        "Problem encountered while trying to make new Folder. The error reported from Windows is: Error Number:  2\r\n" +
        shell.Main.Folder.File("missing/x") + ": "));
    // After a failure neither the folder list nor the typed text moves, so the user can correct
    // the entry and try again.
    QCOMPARE(c.Dir1->Path(), shell.Work);  // the dialog stays as it was
    QCOMPARE(c.Text1->text(), gui::FromUtf8(shell.Main.Folder.File("missing")));
}

void ToolsGuiTest::cancelKeepsTheFieldsForNextTime() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.show();
    main.menus().mnu_ext->trigger();
    Form4& form = main.form4();
    form.picker().SetFolder(shell.Work);
    form.controls().Text2->setText("kept");
    QTest::mouseClick(form.controls().Command3, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(main.isVisible());
    QVERIFY(FolderNames(shell.Work).empty());

    main.menus().mnu_ext->trigger();
    // Comparing addresses shows that the same dialog object is used again. Opening it a second
    // time does not put the working folder back into Text1.
    QCOMPARE(&main.form4(), &form);
    QCOMPARE(form.controls().Text1->text(), gui::FromUtf8(shell.Work));
    QCOMPARE(form.controls().Text2->text(), QString("kept"));
}

void ToolsGuiTest::buildingDialogStandsAsDesigned() {
    Shell shell;
    WorkingFolder working(shell.Folder.Path());
    gui::Form1& main = *shell.Form;
    // A plain Shell opens no archive here: unlike the extraction tests, building needs none.
    QVERIFY(main.menus().mnu_make->isEnabled());
    main.show();
    main.menus().mnu_make->trigger();
    Form5& form = main.form5();
    QVERIFY(form.isVisible());
    QVERIFY(!main.isVisible());
    QCOMPARE(form.windowTitle(), QString("Make New DAT file"));
    QCOMPARE(form.size(), QSize(343, 492));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));

    const gui::Form5Controls& c = form.controls();
    QCOMPARE(c.Label2->geometry(), QRect(8, 8, 329, 129));
    QCOMPARE(c.Drive1->geometry(), QRect(7, 143, 162, 21));
    QCOMPARE(c.Dir1->geometry(), QRect(7, 178, 162, 216));
    QCOMPARE(c.Frame1->geometry(), QRect(176, 144, 161, 65));
    // The option buttons are children of Frame1, so their positions count from its corner: (8, 16)
    // inside a frame at (176, 144) is (184, 160) in the dialog.
    QCOMPARE(c.Option1->geometry(), QRect(8, 16, 145, 17));
    QCOMPARE(c.Option2->geometry(), QRect(8, 40, 145, 17));
    QCOMPARE(c.Option1->parentWidget(), c.Frame1);
    QCOMPARE(c.File1->geometry(), QRect(175, 215, 162, 175));
    QCOMPARE(c.Label1->geometry(), QRect(7, 402, 316, 15));
    QCOMPARE(c.Text1->geometry(), QRect(7, 423, 330, 22));
    QCOMPARE(c.Command1->geometry(), QRect(7, 451, 162, 36));
    QCOMPARE(c.Command2->geometry(), QRect(175, 451, 162, 36));
    QCOMPARE(c.Frame1->title(), QString("Select DAT file type"));
    QCOMPARE(c.Option1->text(), QString("PANZER2.DAT"));
    QCOMPARE(c.Option2->text(), QString("MODGEN.DAT"));
    QVERIFY(c.Option1->isChecked());
    // This caption stands until an option is clicked. From then on the button shows the bare file
    // name, so going back to Option1 gives PANZER2.DAT and not this text.
    QCOMPARE(c.Command1->text(), QString("Make Panzer2.dat"));
    QCOMPARE(c.Label1->text(), QString("Current Folder"));
    QCOMPARE(c.Label2->text(), gui::ForDisplay(gui::kForm5Warning));
    // The label breaks its lines with a bare \n; a \r before it would make this check fail.
    QVERIFY(c.Label2->text().contains("'Current Folder'.\nMake sure"));
    QVERIFY(c.Label2->font().bold());
    QCOMPARE(c.Label2->font().pointSizeF(), 12.0);
    for (QWidget* bold : std::initializer_list<QWidget*>{c.Command1, c.Command2, c.Label1}) {
        QVERIFY(bold->font().bold());
        QCOMPARE(bold->font().pointSizeF(), 9.75);
    }
    QCOMPARE(c.Dir1->palette().color(QPalette::Base), QColor(192, 255, 192));
    QCOMPARE(c.Text1->text(), gui::FromUtf8(shell.Folder.Path()));
    QCOMPARE(form.NewDatName(), std::string("PANZER2.DAT"));

    QTest::mouseClick(c.Command2, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(main.isVisible());
}

void ToolsGuiTest::buildingWritesTheArchiveAndLeavesTheOpenOneAlone() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    // The directory is copied, because the build must not change the one in State and a reference
    // could not show a difference.
    const DatDirectory before = shell.Main.State.Archive.DatDirectory;
    ScratchFolder& folder = shell.Main.Folder;
    folder.Write("work/b.shp", std::vector<std::uint8_t>(100, 7));
    folder.Write("work/A.TXT", "text");
    // The target name already exists in the folder being packed. The file is replaced and must not
    // end up as an entry of its own successor.
    folder.Write("work/PANZER2.DAT", "older archive");
    // A FIFO is no regular file, and opening one for reading normally blocks until a writer comes,
    // so a build that tried to pack it could hang.
    QCOMPARE(::mkfifo((shell.Work + "/pipe").c_str(), 0600), 0);
    main.show();
    main.menus().mnu_make->trigger();
    Form5& form = main.form5();
    form.picker().SetFolder(shell.Work);
    // The order ignores case: by plain byte values b.shp would come after PANZER2.DAT. The FIFO is
    // not listed.
    QCOMPARE(form.controls().File1->FileNames(), (QStringList{"A.TXT", "b.shp", "PANZER2.DAT"}));
    QTest::mouseClick(form.controls().Command1, Qt::LeftButton);

    // The entries follow the order of the file list, without the old archive and the FIFO.
    QCOMPARE(ReadAll(shell.Work + "/PANZER2.DAT"),
             BuildArchiveBytes({{"A.TXT", Bytes("text")}, {"b.shp", std::vector<std::uint8_t>(100, 7)}}));
    // What the list does not show is named after the system's text, so that nobody thinks it packed.
    QCOMPARE(shell.Main.Messages.Messages,
             std::vector<std::string>{"Your new PANZER2.DAT has been created and saved in:" + shell.Work +
                                      "/PANZER2.DAT\r\n\r\n1 file was not packed:\r\n\"pipe\": it is a FIFO"});
    QVERIFY(!form.isVisible());
    QVERIFY(main.isVisible());
    QVERIFY(!main.form3().isVisible());
    QCOMPARE(main.form3().Caption(), std::string("Quilmark "));
    // The build counts files from 0, so the second and last one, b.shp, has number 1. The
    // extraction counts from 1.
    QVERIFY(main.form3().MessageText().starts_with("Current File : " + shell.Work + "/b.shp\r\nCurrent File Number:  1"));
    // The open archive is still the one the list shows.
    QCOMPARE(shell.Main.State.Archive.DatPath, shell.ArchivePath);
    QCOMPARE(shell.Main.State.Archive.DatDirectory.RecordCount, before.RecordCount);
    // The list still shows the archive opened by the fixture, three rows for its two entries, and
    // nothing of the archive just built.
    QCOMPARE(main.controls().List1->count(), 3);
    QCOMPARE(main.controls().List1->item(1)->text(), QString("MYFILE.PAL"));
}

void ToolsGuiTest::optionTwoBuildsModgenDat() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    shell.Main.Folder.Write("work/A.TXT", "text");
    main.menus().mnu_make->trigger();
    Form5& form = main.form5();
    form.picker().SetFolder(shell.Work);
    // Clicking the option changes the button text and NewDatName together; the name decides which
    // file the build writes.
    QTest::mouseClick(form.controls().Option2, Qt::LeftButton);
    QCOMPARE(form.controls().Command1->text(), QString("MODGEN.DAT"));
    QCOMPARE(form.NewDatName(), std::string("MODGEN.DAT"));
    QTest::mouseClick(form.controls().Command1, Qt::LeftButton);
    QCOMPARE(FolderNames(shell.Work), (std::vector<std::string>{"A.TXT", "MODGEN.DAT"}));

    main.menus().mnu_make->trigger();  // the dialog keeps its choice
    QVERIFY(form.controls().Option2->isChecked());
    // Option1 and Option2 exclude each other, so this click also takes back the choice kept from
    // the last run.
    QTest::mouseClick(form.controls().Option1, Qt::LeftButton);
    QCOMPARE(form.controls().Command1->text(), QString("PANZER2.DAT"));
    QCOMPARE(form.NewDatName(), std::string("PANZER2.DAT"));
}

// The warning promises ALL files of the 'Current Folder' (Text1), so a typed folder is listed
// itself rather than through the folder list's files.
void ToolsGuiTest::typedFolderIsTheOnePacked() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    shell.Main.Folder.Write("work/SHOWN.SHP", "in the folder list's folder");
    fs::create_directories(shell.Main.Folder.File("typed"));
    shell.Main.Folder.Write("typed/TYPED.SHP", "typed");
    main.menus().mnu_make->trigger();
    Form5& form = main.form5();
    form.picker().SetFolder(shell.Work);
    // The text is typed after SetFolder, which would otherwise overwrite it with the work folder.
    form.controls().Text1->setText(gui::FromUtf8(shell.Main.Folder.File("typed")));
    QTest::mouseClick(form.controls().Command1, Qt::LeftButton);
    QCOMPARE(ReadAll(shell.Main.Folder.File("typed/PANZER2.DAT")), BuildArchiveBytes({{"TYPED.SHP", Bytes("typed")}}));
    // The archive lands in the folder it was packed from, and the folder shown in the list gets
    // none.
    QVERIFY(!fs::exists(shell.Work + "/PANZER2.DAT"));
}

void ToolsGuiTest::refusedOrFailedBuild() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.show();
    main.menus().mnu_make->trigger();
    Form5& form = main.form5();

    form.controls().Text1->setText(gui::FromUtf8(shell.Main.Folder.Path()));  // the program's folder
    QTest::mouseClick(form.controls().Command1, Qt::LeftButton);
    QCOMPARE(shell.Main.Messages.Messages,
             std::vector<std::string>{"You must have a special folder for the files that is used for making "
                                      "Panzer2.dat.\r\nThis folder cannot be a Root-Folder like 'C:' nor can it be the "
                                      "same folder as this program is installed.\r\nCurrent Folder = " +
                                      shell.Main.Folder.Path() + "/"});
    // A refusal comes before any work is done: the dialog stays open and no archive appears.
    QVERIFY(form.isVisible());
    QVERIFY(!fs::exists(shell.Main.Folder.File("PANZER2.DAT")));

    shell.Main.Messages.Messages.clear();
    shell.Main.Folder.Write("work/PANZER2.DAT", "older archive");
    // The bytes are the UTF-8 form of the euro sign, which has no code in Latin-1. The name passes
    // the folder check and fails during the build.
    shell.Main.Folder.Write("work/\xE2\x82\xAC.SHP", "no Latin-1 name");
    form.controls().Text1->setText(gui::FromUtf8(shell.Work));
    QTest::mouseClick(form.controls().Command1, Qt::LeftButton);
    QCOMPARE(shell.Main.Messages.Messages.size(), std::size_t{1});
    QVERIFY(shell.Main.Messages.Messages[0].starts_with(shell.Work + "/\xE2\x82\xAC.SHP: "));
    // A failed build leaves the older archive whole, so the new one may take its place only once
    // it is complete.
    QCOMPARE(ReadAll(shell.Work + "/PANZER2.DAT"), Bytes("older archive"));
    // As with a failed extraction, the dialog closes and the main window returns; only a refused
    // folder keeps the dialog open.
    QVERIFY(!form.isVisible());
    QVERIFY(main.isVisible());
    QVERIFY(!main.form3().isVisible());
}

void ToolsGuiTest::buildKeepsTheOlderArchivesSpellingAndSaysSo() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    shell.Main.Folder.Write("work/A.TXT", "text");
    // The name differs from PANZER2.DAT only in case. On a file system that tells case apart,
    // writing the chosen name blindly would leave two archives side by side.
    shell.Main.Folder.Write("work/panzer2.dat", "older archive");
    main.menus().mnu_make->trigger();
    Form5& form = main.form5();
    form.picker().SetFolder(shell.Work);
    QTest::mouseClick(form.controls().Command1, Qt::LeftButton);
    QCOMPARE(FolderNames(shell.Work), (std::vector<std::string>{"A.TXT", "panzer2.dat"}));
    // The message gives the chosen name first and then the path really written, so the last
    // sentence explains why the two are spelled differently.
    QCOMPARE(shell.Main.Messages.Messages,
             std::vector<std::string>{"Your new PANZER2.DAT has been created and saved in:" + shell.Work +
                                      "/panzer2.dat\r\n\r\nIt replaced the older panzer2.dat of that folder and "
                                      "keeps its spelling of the name."});
}

void ToolsGuiTest::repaintsArePacedEverythingElsePassesOn() {
    // The window behind the pacing records its calls as text, so the test can compare what got
    // through and in which order.
    RecordingProgressWindow window;
    gui::PacedProgress paced(window);
    paced.Show();
    paced.SetMessage("one");
    paced.SetBarRange(ProgressBarId::CurrentFile, 0, 10);
    paced.RepaintNow();  // the first goes through with what was set before it
    // The value 5 is overtaken by 6 before the next repaint goes through, so the window never gets
    // it.
    paced.SetBarValue(ProgressBarId::CurrentFile, 5);
    paced.SetMessage("two");
    paced.SetBarValue(ProgressBarId::CurrentFile, 6);
    paced.RepaintNow();  // straight after the first: kept back
    paced.SetBarValue(ProgressBarId::TotalFiles, 1);
    // The wait must be longer than the pacing interval. The repaint after it then passes and hands
    // over the kept message and both bar values first.
    QTest::qWait(60);
    paced.RepaintNow();  // the latest of everything, once
    paced.SetMessage("three");
    // Message three is still kept here, with no repaint to send it. It has to reach the window
    // before the bars are hidden, or the calls would arrive out of order.
    paced.SetBarsVisible(false);  // what is kept goes first
    paced.Hide();
    // Three repaints were asked for and two arrive. Showing, hiding and the bars' visibility are
    // not held back.
    QCOMPARE(window.calls, (std::vector<std::string>{"show", "message one", "range file 0..10", "repaint",
                                                     "message two", "value file 6", "value total 1", "repaint",
                                                     "message three", "bars hidden", "hide"}));
}

}  // namespace quilmark::testing

// The macro supplies main with a QApplication and runs the private slots in the order of their
// declaration. The moc file is included below because the Q_OBJECT class is declared in a source
// file, not in a header.
QTEST_MAIN(quilmark::testing::ToolsGuiTest)
#include "tools_test.moc"
