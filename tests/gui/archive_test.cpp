/*
 * Drives the dialog that finds and reads an archive and checks what reaches the main window: the
 * list, the entry count, the menus, the palette and the messages. The usual path is the open item,
 * a folder, then the read button, after which the dialog hides and the main window is enabled
 * again. A read that fails must leave the archive opened before in place. The dialog is hidden and
 * not discarded, so the folder and kind chosen last are still there the next time.
 */
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "archive/dat_writer.h"
#include "archive/form2.h"
#include "shell/drive_list.h"
#include "shell/file_list.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell_fixture.h"

namespace quilmark::testing {

namespace {

// An archive of a sprite, a palette entry stored as "game.pal" with trailing blanks (as no
// writer of ours would store it), and a text.
std::vector<std::uint8_t> ArchiveWithPalette() {
    // 256 colours of 4 bytes. The first three bytes of a colour are blue, green and red, so 10 20
    // 30 here is read as red 30, green 20, blue 10.
    std::vector<std::uint8_t> palette(1024, 0);
    const std::uint8_t first[] = {0x10, 0x20, 0x30, 0x40};
    std::memcpy(palette.data(), first, sizeof first);
    std::vector<std::uint8_t> bytes =
        BuildArchiveBytes({{"A.SHP", Bytes("sprite")}, {"GAME.PAL", palette}, {"NOTES.TXT", Bytes("hi")}});
    // Two blanks, then NULs: the blanks belong to the name as it is listed, the NULs end it.
    const char name[kNameFieldSize] = {'g', 'a', 'm', 'e', '.', 'p', 'a', 'l', ' ', ' ', 0, 0, 0};
    // Steps over the record count, one whole record and the 4 bytes before the name, and so
    // reaches the name of entry 1. It is overwritten in place, so sizes and offsets stay as they
    // were.
    std::memcpy(bytes.data() + kRecordCountSize + kDirectoryRecordSize * 1 + 4, name, sizeof name);
    return bytes;
}

QStringList Lines(const QListWidget& list) {
    QStringList lines;
    for (int row = 0; row < list.count(); ++row) lines << list.item(row)->text();
    return lines;
}

}  // namespace

class ArchiveGuiTest : public QObject {
    Q_OBJECT

private slots:
    void dialogStandsAsDesigned();
    void readFillsListCountMenusAndPalette();
    void missingFileKeepsTheOpenArchive();
    void refusedOrUnreadableArchiveKeepsTheOpenArchive();
    void countsInMessagesAgreeWithTheirNumber();
    void cancelRightAfterStartUpChangesNothing();
    void optionButtonsChooseTheArchiveKind();
    void dialogKeepsFolderAndOptionWhileHidden();
    void closeRequestCountsAsCancel();
    void commandLineOpensLikeTheReadButton();

private:
    // Sets the folder through the picker instead of clicking through the folder list. The kind is
    // not touched, so the read looks for the one chosen last, PANZER2.DAT at the start.
    static void Read(Shell& shell, const std::string& folder) {
        shell.Form->menus().mnu_open->trigger();
        shell.Form->form2().picker().SetFolder(folder);
        shell.Form->form2().controls().Command1->click();
    }
};

void ArchiveGuiTest::dialogStandsAsDesigned() {
    Shell shell;
    const gui::Form2& dialog = shell.Form->form2();
    const auto& c = dialog.controls();
    // The texts are compared letter by letter, so a change of wording in the dialog has to be made
    // here too.
    QCOMPARE(dialog.windowTitle(), QString("Quilmark -Select Panzer2.dat library"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(c.Command1->text(), QString("Read Panzer2.dat"));
    QCOMPARE(c.Command2->text(), QString("Cancel"));
    QVERIFY(c.Option1->isChecked());
    QCOMPARE(c.File1->Pattern(), std::string("PANZER2.DAT"));
    QCOMPARE(c.Dir1->toolTip(), QString("Doublewclick to change directory."));
    QCOMPARE(c.Command2->toolTip(), QString("No - I'm not curieous, I wouldn't want to know what's inside."));
    QCOMPARE(c.Drive1->palette().color(QPalette::Button), QColor(192, 255, 255));
    QCOMPARE(c.Dir1->palette().color(QPalette::Base), QColor(192, 255, 192));
    // The place is given in design units and converted by the main window's own scale, not written
    // down in pixels.
    QCOMPARE(c.File1->geometry(), shell.Form->units().ToPixels(2400, 1260, 2175, 2235));

    const QList<QWidget*> designed = {c.Drive1, c.Dir1, c.File1, c.Command1, c.Command2, c.Option1, c.Option2};
    QList<QWidget*> chain;
    // The focus chain is a ring that also holds other widgets, which are skipped. If a designed
    // one were missing, the walk would come round and collect a repeat, so the loop still ends and
    // the comparison fails.
    for (QWidget* w = c.Drive1; chain.size() < designed.size(); w = w->nextInFocusChain()) {
        if (designed.contains(w)) chain << w;
    }
    QCOMPARE(chain, designed);
}

void ArchiveGuiTest::readFillsListCountMenusAndPalette() {
    Shell shell;
    // The file is found without regard to the case of its name.
    const std::string path = shell.Folder.Write("panzer2.dat", ArchiveWithPalette());
    Read(shell, shell.Folder.Path());

    const auto& c = shell.Form->controls();
    QCOMPARE(Lines(*c.List1), QStringList({"A.SHP", "game.pal  ", "NOTES.TXT", ""}));
    QVERIFY(c.List1->selectedItems().isEmpty());
    // Counts the entries alone: the list has four rows because the end record adds one.
    QCOMPARE(c.Text1->text(), QString("3"));
    const ArchiveState& archive = shell.State.Archive;
    QCOMPARE(archive.DatPath, path);
    // The palette is found although its name is in lower case with blanks behind it.
    QCOMPARE(archive.PaletteOffset, archive.DatDirectory.Entries[1].Offset);
    QCOMPARE(archive.Palette[0], MakeColour(0x30, 0x20, 0x10));
    for (QAction* item : {shell.Form->menus().mnu_ext, shell.Form->menus().mnu_save, shell.Form->menus().mnu_read_filelist}) {
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    }
    QVERIFY(shell.Form->isEnabled());
    QVERIFY(!shell.Form->form2().isVisible());
    QVERIFY(shell.Messages.Messages.empty());

    // Reading the same archive again gives the same state.
    Read(shell, shell.Folder.Path());
    // Four rows and not eight: a read replaces the list.
    QCOMPARE(c.List1->count(), 4);
    QCOMPARE(c.Text1->text(), QString("3"));
}

void ArchiveGuiTest::missingFileKeepsTheOpenArchive() {
    Shell shell;
    std::filesystem::create_directory(shell.Folder.File("empty"));

    // Before any archive: the message, and nothing opens.
    Read(shell, shell.Folder.File("empty"));
    QCOMPARE(shell.Messages.Messages, std::vector<std::string>({shell.Folder.File("empty") + "/PANZER2.DAT is not found"}));
    QCOMPARE(shell.Form->controls().Text1->text(), QString());
    QVERIFY(!shell.Form->menus().mnu_save->isEnabled());

    shell.Folder.Write("PANZER2.DAT", ArchiveWithPalette());
    Read(shell, shell.Folder.Path());
    // A copy and not a reference, so it keeps the values from before the failed read.
    const ArchiveState before = shell.State.Archive;

    shell.Messages.Messages.clear();
    // The root path is itself a slash, the case where joining folder and name could double it. The
    // test relies on no PANZER2.DAT lying there.
    Read(shell, "/");
    QCOMPARE(shell.Messages.Messages, std::vector<std::string>({"/PANZER2.DAT is not found"}));  // one separator
    QCOMPARE(shell.Form->controls().List1->count(), 4);
    QCOMPARE(shell.Form->controls().Text1->text(), QString("3"));
    QVERIFY(shell.Form->menus().mnu_ext->isEnabled());
    QCOMPARE(shell.State.Archive.DatPath, before.DatPath);
    QCOMPARE(shell.State.Archive.DatDirectory.RecordCount, before.DatDirectory.RecordCount);
    QVERIFY(shell.Form->isEnabled());
    QVERIFY(!shell.Form->form2().isVisible());
}

void ArchiveGuiTest::refusedOrUnreadableArchiveKeepsTheOpenArchive() {
    Shell shell;
    shell.Folder.Write("PANZER2.DAT", ArchiveWithPalette());
    Read(shell, shell.Folder.Path());

    std::filesystem::create_directory(shell.Folder.File("damaged"));
    std::vector<std::uint8_t> damaged;
    AppendInt32(damaged, 1000);  // a directory far longer than the file
    const std::string damagedPath = shell.Folder.Write("damaged/PANZER2.DAT", damaged);
    shell.Messages.Messages.clear();
    Read(shell, shell.Folder.File("damaged"));
    QCOMPARE(shell.Messages.Messages.size(), std::size_t{1});
    // With a start of 0, rfind matches at the front or not at all, so this asks whether the
    // message begins with the path; the reason after it is left open.
    QVERIFY(shell.Messages.Messages.front().rfind(damagedPath + ": ", 0) == 0);
    QCOMPARE(shell.Form->controls().List1->count(), 4);
    QCOMPARE(shell.Form->controls().Text1->text(), QString("3"));
    QCOMPARE(shell.State.Archive.DatPath, shell.Folder.File("PANZER2.DAT"));
    QVERIFY(shell.Form->isEnabled());

    // Root can read the file whatever its permissions, so the rest would fail there; the checks
    // above have already run.
    if (::geteuid() == 0) QSKIP("permissions do not keep root from reading a file");
    const std::string locked = shell.Folder.Write("damaged/MODGEN.DAT", ArchiveWithPalette());
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    shell.Messages.Messages.clear();
    // The locked file has the other kind's name, so it can lie beside the damaged one, and this
    // option picks it.
    shell.Form->form2().controls().Option2->click();
    Read(shell, shell.Folder.File("damaged"));
    QCOMPARE(shell.Messages.Messages.size(), std::size_t{1});
    QVERIFY(shell.Messages.Messages.front().rfind(locked, 0) == 0);
    QCOMPARE(shell.Form->controls().List1->count(), 4);
}

void ArchiveGuiTest::countsInMessagesAgreeWithTheirNumber() {
    Shell shell;
    // One byte and three, for the singular and the plural; both are shorter than the 4-byte record
    // count.
    for (const auto& [bytes, count] : {std::pair{Bytes("x"), "(1 byte)"}, std::pair{Bytes("xyz"), "(3 bytes)"}}) {
        const std::string path = shell.Folder.Write("PANZER2.DAT", bytes);
        shell.Messages.Messages.clear();
        Read(shell, shell.Folder.Path());
        QCOMPARE(shell.Messages.Messages, std::vector<std::string>{path + ": too short to be an archive " + count});
    }
}

void ArchiveGuiTest::cancelRightAfterStartUpChangesNothing() {
    Shell shell;
    shell.Form->menus().mnu_open->trigger();
    // The main window is disabled while the dialog is up, so each way out has to enable it again,
    // or it would stay dead to the user.
    QVERIFY(!shell.Form->isEnabled());
    shell.Form->form2().controls().Command2->click();
    QVERIFY(shell.Form->isEnabled());
    QVERIFY(!shell.Form->form2().isVisible());
    QCOMPARE(shell.Form->controls().List1->count(), 0);
    QVERIFY(!shell.Form->menus().mnu_ext->isEnabled());
    QCOMPARE(shell.State.Archive.DatName, std::string("PANZER2.DAT"));
    QVERIFY(shell.Messages.Messages.empty());
}

void ArchiveGuiTest::optionButtonsChooseTheArchiveKind() {
    // The function fills the folder while the shell is built, so the dialog's file list shows the
    // archive before a folder is chosen.
    Shell shell([](const ScratchFolder& folder) {
        folder.Write("PANZER2.DAT", ArchiveWithPalette());
        folder.Write("modgen.dat", BuildArchiveBytes({{"MOD.SHP", Bytes("m")}}));
    });
    const auto& c = shell.Form->form2().controls();
    QCOMPARE(c.File1->FileNames(), QStringList({"PANZER2.DAT"}));

    c.Option2->click();
    // A click on the option changes the name to look for, the button and the file list at once,
    // before a read. The list ignores case but shows the name as it is on disk.
    QCOMPARE(shell.State.Archive.DatName, std::string("MODGEN.DAT"));
    QCOMPARE(c.Command1->text(), QString("Read MODGEN.DAT"));
    QCOMPARE(c.File1->FileNames(), QStringList({"modgen.dat"}));
    Read(shell, shell.Folder.Path());
    QCOMPARE(Lines(*shell.Form->controls().List1), QStringList({"MOD.SHP", ""}));

    c.Option1->click();
    // In capitals now, where the dialog began with Panzer2.dat: a click on an option puts the file
    // name itself on the button.
    QCOMPARE(c.Command1->text(), QString("Read PANZER2.DAT"));
    QCOMPARE(c.File1->FileNames(), QStringList({"PANZER2.DAT"}));
}

void ArchiveGuiTest::dialogKeepsFolderAndOptionWhileHidden() {
    Shell shell;
    std::filesystem::create_directory(shell.Folder.File("game"));
    gui::Form2& dialog = shell.Form->form2();
    shell.Form->menus().mnu_open->trigger();
    dialog.picker().SetFolder(shell.Folder.File("game"));
    dialog.controls().Option2->click();
    dialog.controls().Command2->click();

    // Cancel dropped the read but not the choices, and showing the dialog again must not set them
    // back.
    shell.Form->menus().mnu_open->trigger();
    QCOMPARE(dialog.controls().Dir1->Path(), shell.Folder.File("game"));
    QCOMPARE(dialog.controls().File1->Folder(), shell.Folder.File("game"));
    QVERIFY(dialog.controls().Option2->isChecked());
    QCOMPARE(dialog.controls().Command1->text(), QString("Read MODGEN.DAT"));
}

void ArchiveGuiTest::closeRequestCountsAsCancel() {
    Shell shell;
    shell.Form->menus().mnu_open->trigger();
    // Without the cancel path behind it, a close would hide the dialog and leave the main window
    // disabled.
    shell.Form->form2().close();
    QVERIFY(shell.Form->isEnabled());
    QVERIFY(!shell.Form->form2().isVisible());
}

void ArchiveGuiTest::commandLineOpensLikeTheReadButton() {
    Shell shell;
    std::filesystem::create_directory(shell.Folder.File("mods"));
    shell.Folder.Write("mods/MODGEN.DAT", BuildArchiveBytes({{"MOD.SHP", Bytes("m")}}));
    gui::Form2& dialog = shell.Form->form2();
    // A path ending in MODGEN.DAT sets the folder and the option as if chosen by hand, so the
    // dialog will start from there.
    dialog.OpenFromCommandLine(shell.Folder.File("mods/MODGEN.DAT"));
    QCOMPARE(Lines(*shell.Form->controls().List1), QStringList({"MOD.SHP", ""}));
    QCOMPARE(dialog.controls().Dir1->Path(), shell.Folder.File("mods"));
    QVERIFY(dialog.controls().Option2->isChecked());
    QCOMPARE(shell.State.Archive.DatName, std::string("MODGEN.DAT"));

    // An archive of another name opens as it is; the chosen kind stays.
    shell.Folder.Write("demo.dat", ArchiveWithPalette());
    // The name demo.dat fits neither kind, so DatName keeps MODGEN.DAT while the archive itself is
    // read: 3 entries in place of 1.
    dialog.OpenFromCommandLine(shell.Folder.File("demo.dat"));
    QCOMPARE(shell.Form->controls().Text1->text(), QString("3"));
    QCOMPARE(shell.State.Archive.DatName, std::string("MODGEN.DAT"));
    QVERIFY(shell.Messages.Messages.empty());
}

}  // namespace quilmark::testing

// Runs the private slots one after the other in order of declaration; a new test is added by
// declaring it among them.
QTEST_MAIN(quilmark::testing::ArchiveGuiTest)
#include "archive_test.moc"
