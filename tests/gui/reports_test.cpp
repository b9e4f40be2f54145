/*
 * Runs saving the file list and comparing it with a shiplist through the main window's menus, then
 * checks the files written, the messages shown and the state of both windows. Each test builds an
 * OpenedShell, whose scratch folder is program folder, working folder and home folder at once, so
 * everything a test reads or writes lies in one place. A comparison begins with mnu_read_filelist,
 * which shows the Form6 and disables the main window; Command1 or Command2 then hides it and
 * enables the main window again.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "archive/dat_writer.h"
#include "archive/form2.h"
#include "reports/form6.h"
#include "shell/display_text.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"
#include "shell_fixture.h"

namespace quilmark::testing {

namespace fs = std::filesystem;
using gui::Form6;

// The working folder and the home folder for one test: the comparison dialog starts in the one,
// the report goes to the other, shplist.txt is saved in the first.
class Places {
public:
    // The old HOME is read in the initialiser list, before the body overwrites it; read any later,
    // the test's own folder would be saved and put back.
    Places(const std::string& working, const std::string& home) : working_(working), savedHome_(qgetenv("HOME")) {
        qputenv("HOME", QByteArray::fromStdString(home));
    }
    // This body runs before the members are destroyed, so HOME is restored first and working_ then
    // returns to the earlier current folder.
    ~Places() { qputenv("HOME", savedHome_); }

private:
    WorkingFolder working_;
    QByteArray savedHome_;
};

// A main window with an archive of three entries open; its folder is the working folder and home.
struct OpenedShell {
    Shell Main;
    // Must stay below Main: its initialiser reads Main.Folder, and destruction in reverse order
    // leaves the scratch folder before Main goes away.
    Places At;
    OpenedShell() : At(Main.Folder.Path(), Main.Folder.Path()) {
        Main.Folder.Write("PANZER2.DAT", BuildArchiveBytes({{"A.SHP", Bytes("a")}, {"B.SHP", Bytes("b")}, {"C.SHP", Bytes("c")}}));
        Main.Form->form2().OpenFromCommandLine(Main.Folder.File("PANZER2.DAT"));
    }
};

// Compared byte for byte with the start of the report, so the blanks at the line ends and the CR
// LF pairs count.
const std::string kHead =
    "The following differences was found between your Panzer2.dat and the shiplist\r\n\r\n"
    "      Present in    Present in   \r\n"
    "Icon# Panzer2.dat   Shiplist     \r\n";

class ReportsGuiTest : public QObject {
    Q_OBJECT

private slots:
    void saveWritesShplistTxtInTheWorkingFolder();
    void saveFailureNamesTheFile();
    void comparisonDialogStandsAsDesigned();
    void compareWritesTheReportAndClosesTheDialog();
    void missingListIsReportedAndTheDialogCloses();
    void cancelEnablesTheMainWindow();
};

void ReportsGuiTest::saveWritesShplistTxtInTheWorkingFolder() {
    OpenedShell shell;
    QVERIFY(shell.Main.Form->menus().mnu_save->isEnabled());
    shell.Main.Form->menus().mnu_save->trigger();
    // Each name ends in CR LF and one more empty line closes the list, the same form the
    // comparison test uses for its input.
    QCOMPARE(ReadAll(shell.Main.Folder.File("shplist.txt")), Bytes("A.SHP\r\nB.SHP\r\nC.SHP\r\n\r\n"));
    QCOMPARE(shell.Main.Messages.Messages,
             std::vector<std::string>{"A list of all files in panzer2.dat are saved in shplist.txt"});
}

void ReportsGuiTest::saveFailureNamesTheFile() {
    OpenedShell shell;
    // A folder that already has the file's name cannot be opened for writing, not even by root, so
    // the save fails wherever the test runs.
    fs::create_directory(shell.Main.Folder.File("shplist.txt"));
    shell.Main.Form->menus().mnu_save->trigger();
    QCOMPARE(shell.Main.Messages.Messages.size(), std::size_t{1});
    // Checked only up to the colon, so the wording of the cause may differ between systems.
    QVERIFY(shell.Main.Messages.Messages[0].starts_with(shell.Main.Folder.File("shplist.txt") + ": "));
}

void ReportsGuiTest::comparisonDialogStandsAsDesigned() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.show();
    QVERIFY(main.menus().mnu_read_filelist->isEnabled());
    main.menus().mnu_read_filelist->trigger();
    Form6& form = main.form6();
    QVERIFY(form.isVisible());
    QVERIFY(main.isVisible());
    // The dialog blocks its owner by disabling it, so each way out of the dialog has to enable it
    // again.
    QVERIFY(!main.isEnabled());
    QCOMPARE(form.windowTitle(), QString("Quilmark - Compare with Shiplist.txt"));
    QCOMPARE(form.size(), QSize(322, 252));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));

    const gui::Form6Controls& c = form.controls();
    QCOMPARE(c.Label1->geometry(), QRect(7, 0, 309, 22));
    QCOMPARE(c.Drive1->geometry(), QRect(7, 21, 162, 21));
    QCOMPARE(c.Text1->geometry(), QRect(175, 21, 141, 22));
    QCOMPARE(c.Dir1->geometry(), QRect(7, 49, 162, 156));
    QCOMPARE(c.File1->geometry(), QRect(175, 45, 141, 162));
    QCOMPARE(c.Command1->geometry(), QRect(7, 217, 162, 29));
    QCOMPARE(c.Command2->geometry(), QRect(175, 217, 141, 29));
    QCOMPARE(c.Label1->text(), QString("Compare current Panzer2.dat content with shiplist."));
    QCOMPARE(c.Command1->text(), QString("Read shiplist and compare"));
    QCOMPARE(c.Command2->text(), QString("Cancel"));
    QCOMPARE(c.File1->palette().color(QPalette::Base), QColor(192, 255, 192));
    QCOMPARE(c.Drive1->palette().color(QPalette::Button), QColor(192, 255, 255));
    QCOMPARE(c.Text1->text(), QString());
    QCOMPARE(c.File1->Pattern(), std::string("*.txt"));
    QCOMPARE(c.Dir1->Path(), shell.Main.Folder.Path());  // the working folder, where lists are saved
}

void ReportsGuiTest::compareWritesTheReportAndClosesTheDialog() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    // Against the archive's A, B and C this list lacks B and adds D. The lower-case c.shp must
    // still match C.SHP, so neither appears in the report.
    shell.Main.Folder.Write("other.txt", "A.SHP\r\nc.shp\r\nD.SHP\r\n\r\n");
    shell.Main.Folder.Write("not-a-list.bin", "");
    main.show();
    main.menus().mnu_read_filelist->trigger();
    Form6& form = main.form6();
    const gui::Form6Controls& c = form.controls();
    // The .bin file is left out by the dialog's *.txt pattern, so row 0 below is sure to be the
    // list.
    QCOMPARE(c.File1->FileNames(), QStringList{"other.txt"});
    const QRect line = c.File1->visualItemRect(c.File1->item(0));
    QTest::mouseClick(c.File1->viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(c.Text1->text(), QString("other.txt"));

    c.Text1->setText("  other.txt ");  // surrounding blanks do not count
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    // B.SHP, in the archive only, stands in the Panzer2.dat column after its number 1. D.SHP, in
    // the list only, follows 20 blanks, which puts it under the Shiplist heading.
    QCOMPARE(ReadAll(shell.Main.Folder.File("Shiplist-compare.txt")),
             Bytes(kHead + "    1 B.SHP\r\n                    D.SHP\r\n"));
    QVERIFY(shell.Main.Messages.Messages.empty());
    QVERIFY(!form.isVisible());
    QVERIFY(main.isEnabled());
    QCOMPARE(c.Text1->text(), QString("  other.txt "));  // kept for next time
}

void ReportsGuiTest::missingListIsReportedAndTheDialogCloses() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    // Put there beforehand to show that a list that cannot be read leaves an earlier report
    // untouched.
    shell.Main.Folder.Write("Shiplist-compare.txt", "older report");
    main.show();
    main.menus().mnu_read_filelist->trigger();
    Form6& form = main.form6();
    QTest::mouseClick(form.controls().Command1, Qt::LeftButton);  // Text1 still empty: the folder itself
    QCOMPARE(shell.Main.Messages.Messages.size(), std::size_t{1});
    // The path is the folder, a slash and the empty name, hence the slash at its end.
    QCOMPARE(shell.Main.Messages.Messages[0], shell.Main.Folder.Path() + "/ is not a file");
    QCOMPARE(ReadAll(shell.Main.Folder.File("Shiplist-compare.txt")), Bytes("older report"));
    QVERIFY(!form.isVisible());
    QVERIFY(main.isEnabled());

    // The sink keeps adding messages, so it is emptied before the second run; otherwise the count
    // below would be 2.
    shell.Main.Messages.Messages.clear();
    main.menus().mnu_read_filelist->trigger();
    // The reference taken before the first run is used again, so the main window has to keep one
    // Form6 instead of building a new one for each opening.
    form.controls().Text1->setText("none.txt");
    QTest::mouseClick(form.controls().Command1, Qt::LeftButton);
    QCOMPARE(shell.Main.Messages.Messages.size(), std::size_t{1});
    QVERIFY(shell.Main.Messages.Messages[0].starts_with(shell.Main.Folder.File("none.txt") + ": "));
}

void ReportsGuiTest::cancelEnablesTheMainWindow() {
    OpenedShell shell;
    gui::Form1& main = *shell.Main.Form;
    main.show();
    main.menus().mnu_read_filelist->trigger();
    QTest::mouseClick(main.form6().controls().Command2, Qt::LeftButton);
    QVERIFY(!main.form6().isVisible());
    QVERIFY(main.isEnabled());
    // Cancelling must leave no report behind, not even an empty one.
    QVERIFY(!fs::exists(shell.Main.Folder.File("Shiplist-compare.txt")));
}

}  // namespace quilmark::testing

// The test class is declared in a .cpp file, so its generated moc code has to be included here,
// after the class.
QTEST_MAIN(quilmark::testing::ReportsGuiTest)
#include "reports_test.moc"
