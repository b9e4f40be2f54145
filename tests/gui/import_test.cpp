/*
 * Checks that pictures exported from a sprite entry can be imported back into an entry file,
 * through the menu item and in the dialog alone. The menu tests script the dialog's answers in
 * shell.Choices before triggering mnu_import, then read what was asked, what was reported and what
 * stands on disk. The dialog test works a real ImportPicturesDialog and scripts just its file
 * pickers. Scripted answers are taken in order, so they must stay in step with the triggers and
 * clicks.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "archive/dat_writer.h"
#include "convert/import_pictures_dialog.h"
#include "convert/sprite_export.h"
#include "shared/file_system.h"
#include "shell/form3.h"
#include "shell_fixture.h"
#include "sprite_fixtures.h"

namespace quilmark::testing {

namespace {

// A sprite entry of three pictures exported, with the project's own export, as TANK.json and its
// PNGs into folder/out; gives the entry's bytes.
std::vector<std::uint8_t> ExportedEntry(const ScratchFolder& folder) {
    // Seven pixels are set, one per column, with the row starting over after 4: column 5 gets
    // value 15 in row 0, column 6 gets 16 in row 1. The other two pictures are solid, so the entry
    // mixes plain and uneven data.
    IndexedSurface speckled(7, 5);
    for (int i = 0; i < 7; ++i) speckled.SetPixel(i, i % 5, static_cast<std::uint8_t>(10 + i));
    const std::vector<std::uint8_t> entry =
        BuildShpEntry({SolidPicture(4, 3, 9), EncodePicture(speckled), SolidPicture(2, 2, 200)});
    const std::string archivePath = folder.Write("SOURCE.DAT", BuildArchiveBytes({{"TANK.SHP", entry}}));
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, archivePath);
    std::filesystem::create_directory(folder.File("out"));
    const InputFile file(archivePath);
    ExportSpriteEntry(file, PaletteOf(archive), ExportJobOf(archive, 0, folder.File("out")));
    return entry;
}

QStringList Texts(const QList<QAction*>& items) {
    QStringList texts;
    for (const QAction* item : items) texts << (item->isSeparator() ? QString("-") : item->text());
    return texts;
}

}  // namespace

class ImportTest : public QObject {
    Q_OBJECT

private slots:
    void theItemStandsFirstAmongTheArchiveTools();
    void importWritesTheEntryAndShowsWhatWasWritten();
    void aFailedImportIsAMessageNamingTheFile();
    void theDialogNamesBothFilesAndTheColourMatching();
};

void ImportTest::theItemStandsFirstAmongTheArchiveTools() {
    Shell shell;
    const gui::Form1Menus& menus = shell.Form->menus();
    // The import item is the fourth action, the first after the separator; comparing the whole
    // list also pins the separator's place.
    QCOMPARE(Texts(menus.mnu_imp->actions()),
             QStringList({"Extract Panzer2.dat Files", "Make Panzer2.dat", "-", "Import pictures into a sprite entry...",
                          "Put files into the archive...", "Remove selected entry...", "Compare with another archive..."}));
    // No archive needs to be open.
    QVERIFY(menus.mnu_import->isEnabled());
}

void ImportTest::importWritesTheEntryAndShowsWhatWasWritten() {
    Shell shell;
    const std::vector<std::uint8_t> entry = ExportedEntry(shell.Folder);
    const gui::ImportChoice choice{shell.Folder.File("out/TANK.json"), shell.Folder.File("TANK.SHP"), ColourMatching::Nearest};
    // One answer for each of the three triggers below: cancel, accept, cancel.
    shell.Choices.ImportOptions = {std::nullopt, choice, std::nullopt};
    QAction& import = *shell.Form->menus().mnu_import;
    import.trigger();  // cancelled
    QVERIFY(!std::filesystem::exists(choice.Output));
    import.trigger();
    // The round trip must give back the original entry byte for byte, although Nearest rather than
    // Exact is chosen.
    QCOMPARE(ReadAll(choice.Output), entry);
    QCOMPARE(shell.Messages.Messages,
             (std::vector<std::string>{choice.Output + ": 3 pictures, " + std::to_string(entry.size()) + " bytes"}));
    QVERIFY(shell.Form->form3().isHidden());
    // The next import offers what the last one took.
    import.trigger();
    // The cancelled first import leaves nothing to remember, so the second is offered empty paths
    // and exact again. The third is cancelled too, but its question already shows the choice taken
    // by the second.
    QCOMPARE(shell.Choices.Asked, (std::vector<std::string>{"import options |  |  | exact", "import options |  |  | exact",
                                                            "import options | " + choice.Manifest + " | " + choice.Output +
                                                                " | nearest"}));
}

void ImportTest::aFailedImportIsAMessageNamingTheFile() {
    Shell shell;
    const std::string missing = shell.Folder.File("none.json");
    shell.Choices.ImportOptions = {gui::ImportChoice{missing, shell.Folder.File("OUT.SHP"), ColourMatching::Exact}};
    shell.Form->menus().mnu_import->trigger();
    QCOMPARE(shell.Messages.Messages.size(), std::size_t{1});
    // Just the start of the message is fixed, the manifest's path; the wording after it is free to
    // change.
    QVERIFY2(shell.Messages.Messages[0].starts_with(missing), shell.Messages.Messages[0].c_str());
    QVERIFY(!std::filesystem::exists(shell.Folder.File("OUT.SHP")));
    QVERIFY(shell.Form->form3().isHidden());
}

void ImportTest::theDialogNamesBothFilesAndTheColourMatching() {
    ScriptedChoices choices;
    choices.ManifestsToOpen = {std::string("/maps/tank.json")};
    choices.SpriteFilesToSave = {std::nullopt, std::string("/maps/NEW.SHP")};
    gui::ImportPicturesDialog dialog(choices, {"", "", ColourMatching::Dither}, nullptr);
    const gui::ImportPicturesDialogControls& c = dialog.controls();
    QCOMPARE(dialog.windowTitle(), QString("Import pictures into a sprite entry"));
    QVERIFY(c.Dither->isChecked());
    QVERIFY(!c.Ok->isEnabled());
    QTest::mouseClick(c.BrowseManifest, Qt::LeftButton);
    QCOMPARE(c.Manifest->text(), QString("/maps/tank.json"));
    QCOMPARE(c.Output->text(), QString("/maps/TANK.SHP"));  // beside the manifest, its stem in capitals
    QVERIFY(c.Ok->isEnabled());
    QTest::mouseClick(c.BrowseOutput, Qt::LeftButton);  // cancelled
    QCOMPARE(c.Output->text(), QString("/maps/TANK.SHP"));
    QTest::mouseClick(c.BrowseOutput, Qt::LeftButton);
    // The cancelled save question left the field alone, so the second one starts from the same
    // path.
    QCOMPARE(choices.Asked, (std::vector<std::string>{"Manifest to import | " + HomeFolder(),
                                                      "Sprite entry file to write | /maps/TANK.SHP",
                                                      "Sprite entry file to write | /maps/TANK.SHP"}));
    c.Nearest->setChecked(true);
    QCOMPARE(dialog.Choice(), (gui::ImportChoice{"/maps/tank.json", "/maps/NEW.SHP", ColourMatching::Nearest}));
    // One empty path is enough to disable Ok; the manifest is still filled in.
    c.Output->clear();
    QVERIFY(!c.Ok->isEnabled());
}

}  // namespace quilmark::testing

// QTEST_MAIN supplies main and runs the private slots as tests; the moc file is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(quilmark::testing::ImportTest)
#include "import_test.moc"
