/*
 * Drives the put, remove and compare items of the main window against real archive files and
 * checks the list, the messages and the bytes on disk. Choosers and questions are answered from a
 * scripted object, so a test loads its answers before it triggers an item, and the questions asked
 * are recorded there. A helper struct gives the common start, an archive already open from a
 * folder of its own. Each test builds its own shell, so nothing carries over from one to the next.
 */
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>

#include "archive/dat_directory_reader.h"
#include "archive/dat_writer.h"
#include "archive/form2.h"
#include "recording_progress_window.h"
#include "reports/archive_diff.h"
#include "reports/archive_diff_forms.h"
#include "reports/archive_diff_window.h"
#include "shell/display_text.h"
#include "shell/form3.h"
#include "shell_fixture.h"

namespace quilmark::testing {

namespace {

namespace fs = std::filesystem;
using Data = std::vector<std::uint8_t>;

// Includes the empty row of the end record, so an open archive gives one line more than it has
// entries.
QStringList Lines(const QListWidget& list) {
    QStringList lines;
    for (int row = 0; row < list.count(); ++row) lines << list.item(row)->text();
    return lines;
}

// A main window with an archive of three entries open from its own folder.
struct EditShell {
    // Main has to come first: the members below refer into it, and Menus is taken through Form.
    Shell Main;
    gui::Form1& Form = *Main.Form;
    const gui::Form1Menus& Menus = Form.menus();
    std::string Path;
    std::vector<std::string>& Messages = Main.Messages.Messages;
    ScriptedChoices& Choices = Main.Choices;

    explicit EditShell(const std::vector<ArchiveMember>& members = {{"ALPHA.SHP", Bytes("alpha")},
                                                                    {"BRAVO.PAL", Data(1024, 2)},
                                                                    {"ZULU.TXT", Bytes("last")}}) {
        fs::create_directories(Main.Folder.File("game"));
        Path = Main.Folder.Write("game/PANZER2.DAT", BuildArchiveBytes(members));
        // Opens by path, so there is no dialog to answer before the list and the menus are ready.
        Form.form2().OpenFromCommandLine(Path);
    }
    QStringList List() const { return Lines(*Form.controls().List1); }
    void Select(int line) { Form.controls().List1->setCurrentRow(line); }
    std::string Folder() const { return Main.Folder.File("game") + "/"; }
};

}  // namespace

class ArchiveEditTest : public QObject {
    Q_OBJECT

private slots:
    void itemsWaitForAnArchiveAndRemoveForAnEntry();
    void putPutsTheChosenFilesAndReadsTheArchiveAgain();
    void putThatIsCancelledOrRefusedChangesNothing();
    void removeAsksNamingTheEntryAndRemovesOnYes();
    void removingTheLastEntryLeavesAnEmptyArchive();
    void anArchiveChangedSinceItWasOpenedIsNotEdited();

    void compareShowsTheDifferencesInAReadOnlyWindow();
    void theDifferencesAreSavedWhereTheUserChooses();
    void anArchiveThatCannotBeComparedIsReported();
};

void ArchiveEditTest::itemsWaitForAnArchiveAndRemoveForAnEntry() {
    Shell fresh;
    const gui::Form1Menus& menus = fresh.Form->menus();
    QCOMPARE(menus.mnu_put->text(), QString("Put files into the archive..."));
    QCOMPARE(menus.mnu_remove->text(), QString("Remove selected entry..."));
    QCOMPARE(menus.mnu_diff->text(), QString("Compare with another archive..."));
    QVERIFY(menus.mnu_edit_slash->isSeparator());
    for (QAction* waiting : {menus.mnu_put, menus.mnu_remove, menus.mnu_diff}) {
        QVERIFY2(!waiting->isEnabled(), qPrintable(waiting->objectName()));
    }

    EditShell shell;
    QVERIFY(shell.Menus.mnu_put->isEnabled());
    QVERIFY(shell.Menus.mnu_diff->isEnabled());
    QVERIFY(!shell.Menus.mnu_remove->isEnabled());  // nothing is selected after a read
    shell.Select(1);
    QVERIFY(shell.Menus.mnu_remove->isEnabled());
    shell.Select(3);  // the EndRecord's empty line is no entry
    QVERIFY(!shell.Menus.mnu_remove->isEnabled());
}

void ArchiveEditTest::putPutsTheChosenFilesAndReadsTheArchiveAgain() {
    EditShell shell;
    const ScratchFolder files;
    // One answer with two files. Bravo.pal meets BRAVO.PAL in spite of its case and replaces it;
    // delta.shp is new and stored in capitals, so 3 entries become 4.
    shell.Choices.FilesToOpen.push_back({files.Write("delta.shp", Bytes("new")), files.Write("Bravo.pal", Data(10, 5))});
    shell.Menus.mnu_put->trigger();

    QCOMPARE(shell.Choices.Asked, std::vector<std::string>{"Put files into " + shell.Path + " | " + shell.Folder()});
    QCOMPARE(shell.Messages,
             std::vector<std::string>{shell.Path + ": 1 replaced, 1 added; the archive now holds 4 entries"});
    // DELTA.SHP is placed by name between BRAVO.PAL and ZULU.TXT, not appended.
    QCOMPARE(shell.List(), QStringList({"ALPHA.SHP", "BRAVO.PAL", "DELTA.SHP", "ZULU.TXT", ""}));
    QCOMPARE(shell.Form.controls().Text1->text(), QString("4"));
    // The directory in memory must equal one read afresh from disk, or later reads would use old
    // offsets.
    QCOMPARE(shell.Main.State.Archive.DatDirectory, ReadDatDirectory(shell.Path));
    QCOMPARE(EntrySize(shell.Main.State.Archive.DatDirectory, 1), std::int64_t{10});
    gui::Form3& progress = shell.Form.form3();
    QVERIFY(!progress.isVisible());
    QCOMPARE(progress.Caption(), std::string("Quilmark "));
}

void ArchiveEditTest::putThatIsCancelledOrRefusedChangesNothing() {
    EditShell shell;
    const Data before = ReadAll(shell.Path);
    // With no answer queued, the scripted chooser counts as cancelled.
    shell.Menus.mnu_put->trigger();  // the chooser cancelled
    QVERIFY(shell.Messages.empty());

    // The archive itself, and a FIFO beside it: refused before anything is written.
    const std::string fifo = shell.Folder() + "pipe.shp";
    // Opening a FIFO for reading waits for a writer, so it has to be refused by its type
    // beforehand, or the test could hang.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    shell.Choices.FilesToOpen.push_back({shell.Path});
    shell.Choices.FilesToOpen.push_back({fifo});
    shell.Menus.mnu_put->trigger();
    shell.Menus.mnu_put->trigger();
    QCOMPARE(shell.Messages, (std::vector<std::string>{shell.Path + ": is the archive itself, which cannot be put into itself",
                                                         fifo + " is not a file"}));
    QCOMPARE(ReadAll(shell.Path), before);
    QCOMPARE(shell.List(), QStringList({"ALPHA.SHP", "BRAVO.PAL", "ZULU.TXT", ""}));
    QVERIFY(!shell.Form.form3().isVisible());
}

void ArchiveEditTest::removeAsksNamingTheEntryAndRemovesOnYes() {
    EditShell shell;
    const Data before = ReadAll(shell.Path);
    shell.Select(1);
    // The first trigger gets No, the second Yes. The selection survives the No, so the line is not
    // chosen again in between.
    shell.Choices.Answers = {false, true};
    // The number after the name counts from 0, like the lines of the list.
    const std::string question =
        "Remove the entry \"BRAVO.PAL\" (#1) from " + shell.Path + "?\nThe archive is written anew without it.";

    shell.Menus.mnu_remove->trigger();
    QCOMPARE(shell.Choices.Asked, std::vector<std::string>{question});
    QCOMPARE(ReadAll(shell.Path), before);
    QVERIFY(shell.Messages.empty());

    shell.Menus.mnu_remove->trigger();
    QCOMPARE(shell.Messages, std::vector<std::string>{shell.Path + ": 1 removed; the archive now holds 2 entries"});
    QCOMPARE(shell.List(), QStringList({"ALPHA.SHP", "ZULU.TXT", ""}));
    QCOMPARE(shell.Form.controls().Text1->text(), QString("2"));
    QVERIFY(!shell.Menus.mnu_remove->isEnabled());  // the list read again has nothing selected
    QVERIFY(!shell.Form.form3().isVisible());
}

void ArchiveEditTest::removingTheLastEntryLeavesAnEmptyArchive() {
    EditShell shell({{"ONLY.TXT", Bytes("x")}});
    shell.Select(0);
    shell.Choices.Answers = {true};
    shell.Menus.mnu_remove->trigger();
    QCOMPARE(shell.Messages, std::vector<std::string>{shell.Path + ": 1 removed; the archive now holds 0 entries"});
    // The end record's line remains although no entry does.
    QCOMPARE(shell.List(), QStringList({""}));
    QCOMPARE(shell.Form.controls().Text1->text(), QString("0"));
    // The file is kept, with the same bytes as an archive built from no entries, so files can
    // still be put into it.
    QCOMPARE(ReadAll(shell.Path), BuildArchiveBytes({}));
    QVERIFY(shell.Menus.mnu_put->isEnabled());
    shell.Select(0);
    QVERIFY(!shell.Menus.mnu_remove->isEnabled());
}

void ArchiveEditTest::anArchiveChangedSinceItWasOpenedIsNotEdited() {
    EditShell shell;
    const Data other = BuildArchiveBytes({{"OTHER.SHP", Bytes("o")}});
    // Replaces the file while the window still holds the old directory. The new one has a single
    // entry, so the line selected next, #1, exists in memory but not on disk.
    shell.Main.Folder.Write("game/PANZER2.DAT", other);
    shell.Select(1);
    // Yes is given, so what stops the removal is the check against the file and not the answer.
    shell.Choices.Answers = {true};
    shell.Menus.mnu_remove->trigger();
    QCOMPARE(shell.Messages, std::vector<std::string>{shell.Path + ": the archive has changed since it was opened; open it "
                                                                   "again, then remove the entries"});
    // Neither side moves: the new file keeps its bytes, and the list keeps the old directory until
    // the archive is opened again.
    QCOMPARE(ReadAll(shell.Path), other);
    QCOMPARE(shell.List(), QStringList({"ALPHA.SHP", "BRAVO.PAL", "ZULU.TXT", ""}));
}

void ArchiveEditTest::compareShowsTheDifferencesInAReadOnlyWindow() {
    EditShell shell;
    // ALPHA.SHP has the same length but other bytes, BRAVO.PAL is equal and ZULU.TXT is left out,
    // so one entry differs and one is missing.
    const std::string modgen = shell.Main.Folder.Write(
        "game/MODGEN.DAT", BuildArchiveBytes({{"ALPHA.SHP", Bytes("ALPHA")}, {"BRAVO.PAL", Data(1024, 2)}}));
    shell.Choices.ArchivesToOpen = {modgen, shell.Path};
    shell.Menus.mnu_diff->trigger();

    QCOMPARE(shell.Choices.Asked, std::vector<std::string>{"Compare " + shell.Path + " with | " + shell.Folder()});
    gui::ArchiveDiffWindow& window = shell.Form.diffWindow();
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QString("Quilmark - Compare PANZER2.DAT with MODGEN.DAT"));
    QVERIFY(window.controls().Text1->isReadOnly());
    RecordingProgressWindow silent;
    // The expected lines come from the report functions, run on the same files with the open
    // archive as A. This checks what the window shows; the wording is pinned by the first line
    // below.
    const std::vector<std::string> expected = DiffTextLines(DiffArchives(shell.Path, modgen, silent));
    QCOMPARE(window.Lines(), expected);
    QCOMPARE(window.controls().Text1->toPlainText().split('\n').size(), static_cast<qsizetype>(expected.size()));
    // The missing entry is reported first, although ALPHA.SHP, which differs, stands before it in
    // the archive.
    QCOMPARE(window.controls().Text1->toPlainText().split('\n').first(),
             QString("only in A: ZULU.TXT (#2, 4 bytes)"));
    QVERIFY(!shell.Form.form3().isVisible());
    QVERIFY(shell.Form.isEnabled());

    // The same window shows the next comparison, here of the archive with itself.
    shell.Menus.mnu_diff->trigger();
    QCOMPARE(window.Lines(), std::vector<std::string>{"no differences: " + shell.Path + " (A) and " + shell.Path +
                                                      " (B) hold the same 3 entries"});
    // When both files have the same name, the title gives whole paths; above, the bare names were
    // enough to tell them apart.
    QCOMPARE(window.windowTitle(), gui::FromUtf8("Quilmark - Compare " + shell.Path + " with " + shell.Path));
    QTest::mouseClick(window.controls().Command2, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QVERIFY(shell.Messages.empty());
}

void ArchiveEditTest::theDifferencesAreSavedWhereTheUserChooses() {
    EditShell shell;
    // Comparing the archive with itself gives a report of one line, so the saved file is that line
    // and a CR LF.
    shell.Choices.ArchivesToOpen = {shell.Path};
    shell.Menus.mnu_diff->trigger();
    gui::ArchiveDiffWindow& window = shell.Form.diffWindow();

    const std::string saved = shell.Main.Folder.File("differences.txt");
    // The blocker is a file, so nothing can be created below it and the save has to fail, even for
    // root.
    const std::string blocked = shell.Main.Folder.Write("blocker", "x") + "/differences.txt";
    // One answer for each click: a save that works, one that fails and a cancelled chooser.
    shell.Choices.FilesToSave = {saved, blocked, std::nullopt};
    for (int click = 0; click < 3; ++click) QTest::mouseClick(window.controls().Command1, Qt::LeftButton);

    QCOMPARE(shell.Choices.Asked.back(), "Save the differences as | " + gui::SuggestedDiffFile());
    QCOMPARE(ReadAll(saved), Bytes(window.Lines().front() + "\r\n"));
    // The success and the failure give a message each; the cancelled click gives none.
    QCOMPARE(shell.Messages.size(), std::size_t{2});
    QCOMPARE(shell.Messages[0], "The differences are saved in " + saved);
    QVERIFY2(shell.Messages[1].starts_with(blocked), shell.Messages[1].c_str());
    QVERIFY(!fs::exists(blocked));
}

void ArchiveEditTest::anArchiveThatCannotBeComparedIsReported() {
    EditShell shell;
    const std::string junk = shell.Main.Folder.Write("junk.dat", "no archive");
    shell.Choices.ArchivesToOpen = {junk, std::nullopt};
    shell.Menus.mnu_diff->trigger();
    shell.Menus.mnu_diff->trigger();  // cancelled
    // The failure is reported once, starting with the path of the file at fault; cancelling adds
    // nothing.
    QCOMPARE(shell.Messages.size(), std::size_t{1});
    QVERIFY2(shell.Messages[0].starts_with(junk), shell.Messages[0].c_str());
    QVERIFY(!shell.Form.diffWindow().isVisible());
    QVERIFY(!shell.Form.form3().isVisible());
}

}  // namespace quilmark::testing

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(quilmark::testing::ArchiveEditTest)
#include "archive_edit_test.moc"
