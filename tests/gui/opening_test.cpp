/*
 * Opens archives by the read button, the command line call, the recent list and drag and drop, and
 * checks that they lead to the same state: the archive's path, the lines in List1, the count in
 * Text1 and the recent list. The helpers write small archives into a scratch folder and send drag
 * events straight to the window. A dropped file is read after the drop event has returned, so the
 * tests must let the event loop run before they look at the result.
 */
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "archive/dat_writer.h"
#include "archive/form2.h"
#include "shell/display_text.h"
#include "shell/folder_list.h"
#include "shell/folder_picker.h"
#include "shell_fixture.h"

namespace quilmark::testing {

namespace {

namespace fs = std::filesystem;

// An archive of `entries` entries in folder/name (the folder made when missing); gives its path.
std::string WriteArchive(const ScratchFolder& scratch, const std::string& folder, int entries,
                         const std::string& name = "PANZER2.DAT") {
    fs::create_directories(scratch.File(folder));
    std::vector<ArchiveMember> members;
    // The entries are E0.SHP, E1.SHP and so on. Tests tell archives apart by how many entries they
    // have, so the contents do not matter.
    for (int i = 0; i < entries; ++i) members.push_back({"E" + std::to_string(i) + ".SHP", Bytes("x")});
    return scratch.Write(folder + "/" + name, BuildArchiveBytes(members));
}

// Hidden actions are left out here, but RecentItem below counts them, so an index into this list
// is right for RecentItem only while no hidden action stands before it.
QStringList RecentItems(const gui::Form1& form) {
    QStringList texts;
    for (const QAction* item : form.menus().mnu_recent->actions()) {
        if (item->isVisible()) texts << item->text();
    }
    return texts;
}

QAction& RecentItem(const gui::Form1& form, int item) { return *form.menus().mnu_recent->actions().at(item); }

// What a drag of these addresses (or of plain text) carries.
std::unique_ptr<QMimeData> Carrying(const QList<QUrl>& urls, const QString& text = {}) {
    // An empty list or text sets nothing, so the data then lacks that format altogether. The drag
    // events hold just a pointer to the data, so the caller keeps it alive while they are handled.
    auto data = std::make_unique<QMimeData>();
    if (!urls.isEmpty()) data->setUrls(urls);
    if (!text.isEmpty()) data->setText(text);
    return data;
}

QUrl Local(const std::string& path) { return QUrl::fromLocalFile(gui::FromUtf8(path)); }

// Drags the data onto the window and drops it there; true when the window took the drag.
bool DragAndDropWithoutWaiting(gui::Form1& form, const QMimeData& data) {
    const QPoint centre = form.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns after the window has handled the event, so the accepted flags can be read
    // at the end without an event loop. Enter goes first, as in a real drag, and both events must
    // be accepted for the drag to count as taken.
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

bool DragAndDrop(gui::Form1& form, const QMimeData& data) {
    const bool taken = DragAndDropWithoutWaiting(form, data);
    QTest::qWait(10);  // the read follows the drop
    return taken;
}

}  // namespace

class OpeningTest : public QObject {
    Q_OBJECT

private slots:
    void recentArchivesAreTheLastFiveMostRecentFirst();
    void recentArchivesAreKeptForTheNextRun();
    void aMissingRecentArchiveGivesTheNotFoundMessageAndLeavesTheList();
    void aFileThatCannotBeKeptIsReportedOnce();
    void aDroppedFileOpensAsTheReadButtonWould();
    void otherDropsAreIgnored();
};

void OpeningTest::recentArchivesAreTheLastFiveMostRecentFirst() {
    Shell shell;
    gui::Form1& form = *shell.Form;
    QVERIFY(!form.menus().mnu_recent->menuAction()->isEnabled());
    QCOMPARE(form.menus().mnu_file->actions().at(1), form.menus().mnu_recent->menuAction());

    // The read button counts as well as the other ways in.
    const std::string first = WriteArchive(shell.Folder, "a", 1);
    form.menus().mnu_open->trigger();
    form.form2().picker().SetFolder(shell.Folder.File("a"));
    form.form2().controls().Command1->click();
    QCOMPARE(RecentItems(form), QStringList({gui::FromUtf8(first)}));
    QVERIFY(form.menus().mnu_recent->menuAction()->isEnabled());

    std::vector<std::string> paths{first};
    for (const char* folder : {"b", "c", "d", "e", "f&g"}) {
        paths.push_back(WriteArchive(shell.Folder, folder, 2));
        form.form2().OpenFromCommandLine(paths.back());
    }
    const auto shown = [&](int i) { return gui::FromUtf8(paths[static_cast<std::size_t>(i)]); };
    // Six archives were opened and five are kept, so paths[0], the one in folder a, has dropped
    // out. The ampersand of f&g is doubled because a single one in a menu text marks a shortcut
    // key.
    QCOMPARE(RecentItems(form), QStringList({shown(5).replace('&', "&&"), shown(4), shown(3), shown(2), shown(1)}));

    // Opening one of them brings it to the front, once.
    RecentItem(form, 3).trigger();
    // Item 3 of the list 5, 4, 3, 2, 1 is paths[2]. Its two entries give three lines in List1, one
    // more than the entry count.
    QCOMPARE(shell.State.Archive.DatPath, paths[2]);
    QCOMPARE(form.controls().List1->count(), 3);
    QCOMPARE(RecentItems(form), QStringList({shown(2), shown(5).replace('&', "&&"), shown(4), shown(3), shown(1)}));
    QVERIFY(shell.Messages.Messages.empty());
}

void OpeningTest::recentArchivesAreKeptForTheNextRun() {
    Shell shell;
    const std::string a = WriteArchive(shell.Folder, "a", 1);
    const std::string b = WriteArchive(shell.Folder, "b", 1, "MODGEN.DAT");
    shell.Form->form2().OpenFromCommandLine(a);
    shell.Form->form2().OpenFromCommandLine(b);
    QVERIFY(fs::exists(shell.RecentArchivesFile()));

    Module1 state;
    RecordingMessageSink messages;
    ScriptedChoices choices;
    // A second window on the same settings stands in for the next run; its own state and messages
    // keep it apart from the first.
    const gui::Form1 next(state, messages, choices, shell.Settings());
    QCOMPARE(next.RecentArchives(), (std::vector<std::string>{b, a}));
    QCOMPARE(RecentItems(next), QStringList({gui::FromUtf8(b), gui::FromUtf8(a)}));
    QCOMPARE(state.Archive.DatDirectory.RecordCount, 0);  // nothing is opened at start
}

void OpeningTest::aMissingRecentArchiveGivesTheNotFoundMessageAndLeavesTheList() {
    Shell shell;
    gui::Form1& form = *shell.Form;
    const std::string a = WriteArchive(shell.Folder, "a", 1);
    const std::string b = WriteArchive(shell.Folder, "b", 2);
    form.form2().OpenFromCommandLine(a);
    form.form2().OpenFromCommandLine(b);
    fs::remove(a);
    RecentItem(form, 1).trigger();
    QCOMPARE(shell.Messages.Messages, std::vector<std::string>{a + " is not found"});
    // A failed open neither removes the archive from the list nor moves it to the front.
    QCOMPARE(form.RecentArchives(), (std::vector<std::string>{b, a}));
    QCOMPARE(shell.State.Archive.DatPath, b);  // the archive open stays open
    QCOMPARE(form.controls().Text1->text(), QString("2"));
    QVERIFY(form.isEnabled());

    // Its folder gone as well: the same message.
    shell.Messages.Messages.clear();
    fs::remove_all(shell.Folder.File("a"));
    RecentItem(form, 1).trigger();
    QCOMPARE(shell.Messages.Messages, std::vector<std::string>{a + " is not found"});
    QCOMPARE(form.RecentArchives(), (std::vector<std::string>{b, a}));
}

void OpeningTest::aFileThatCannotBeKeptIsReportedOnce() {
    Shell shell;
    const std::string blocker = shell.SettingsFolder.Write("not-a-folder", "x");
    gui::ShellSettings settings = shell.Settings();
    // A plain file stands where the folder should be, so the list cannot be written there,
    // whatever rights the user has.
    settings.RecentArchivesFile = blocker + "/recent.ini";
    Module1 state;
    RecordingMessageSink messages;
    ScriptedChoices choices;
    gui::Form1 form(state, messages, choices, settings);
    const std::string a = WriteArchive(shell.Folder, "a", 1);
    form.form2().OpenFromCommandLine(a);
    form.form2().OpenFromCommandLine(a);
    // Opening twice gives one message, not one for each time.
    QCOMPARE(messages.Messages,
             std::vector<std::string>{settings.RecentArchivesFile +
                                      ": cannot keep the list of recent archives there (the file cannot be written)"});
    QCOMPARE(form.RecentArchives(), std::vector<std::string>{a});  // kept for the run all the same
}

void OpeningTest::aDroppedFileOpensAsTheReadButtonWould() {
    Shell shell;
    gui::Form1& form = *shell.Form;
    const std::string modgen = WriteArchive(shell.Folder, "mods", 3, "MODGEN.DAT");
    // A drop that comes while a job lets the window system through (input and timers held back)
    // waits for the job's end.
    QVERIFY(DragAndDropWithoutWaiting(form, *Carrying({Local(modgen)})));
    // The mime data is already destroyed here, so the window must have taken the path during the
    // drop itself. This call handles neither input nor timers, and the list must still be empty
    // after it; the qWait below runs the event loop in full and lets the read happen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    QCOMPARE(form.controls().List1->count(), 0);
    QTest::qWait(10);
    QCOMPARE(shell.State.Archive.DatPath, modgen);
    QCOMPARE(form.controls().List1->count(), 4);
    QCOMPARE(form.controls().Text1->text(), QString("3"));
    QVERIFY(form.menus().mnu_ext->isEnabled());
    // The drop also sets form2's controls to match the file: the folder mods and, for the name
    // MODGEN.DAT, Option2.
    QCOMPARE(form.form2().controls().Dir1->Path(), shell.Folder.File("mods"));
    QVERIFY(form.form2().controls().Option2->isChecked());
    QCOMPARE(form.RecentArchives(), std::vector<std::string>{modgen});

    // A file that went before the drop ended, or that is no archive: opening's own messages.
    const std::string gone = shell.Folder.File("mods/PANZER2.DAT");
    // This path was never written, yet the drag is taken: a missing file shows up on reading,
    // after the drop has been accepted.
    QVERIFY(DragAndDrop(form, *Carrying({Local(gone)})));
    const std::string notes = shell.Folder.Write("notes.txt", "hello");
    QVERIFY(DragAndDrop(form, *Carrying({Local(notes)})));
    QCOMPARE(shell.Messages.Messages.size(), std::size_t{2});
    QCOMPARE(shell.Messages.Messages[0], gone + " is not found");
    QVERIFY2(shell.Messages.Messages[1].starts_with(notes), shell.Messages.Messages[1].c_str());
    QCOMPARE(shell.State.Archive.DatPath, modgen);
    QCOMPARE(form.controls().List1->count(), 4);
}

void OpeningTest::otherDropsAreIgnored() {
    Shell shell;
    gui::Form1& form = *shell.Form;
    const std::string a = WriteArchive(shell.Folder, "a", 1);
    const std::string b = WriteArchive(shell.Folder, "b", 1);
    // Both a and b are real archives, so it is the shape of the drag that is refused: two files, a
    // folder, a web address, and a path as plain text. The pointers are shared because QList
    // copies its elements and a unique_ptr cannot be copied.
    const QList<std::shared_ptr<QMimeData>> drags = {
        Carrying({Local(a), Local(b)}),
        Carrying({Local(shell.Folder.File("a"))}),
        Carrying({QUrl("https://example.org/PANZER2.DAT")}),
        Carrying({}, gui::FromUtf8(a)),
    };
    // DragAndDrop waits even after a refusal, so a read started by mistake would show in the
    // checks below.
    for (const auto& drag : drags) QVERIFY(!DragAndDrop(form, *drag));
    QCOMPARE(form.controls().List1->count(), 0);
    QVERIFY(shell.Messages.Messages.empty());
    QVERIFY(form.RecentArchives().empty());
}

}  // namespace quilmark::testing

QTEST_MAIN(quilmark::testing::OpeningTest)
#include "opening_test.moc"
