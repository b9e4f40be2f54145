// The main window's menu on a picture of the grid, and the picture window it opens.

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <exception>

#include "convert/export_names.h"
#include "convert/export_one_entry.h"
#include "convert/sprite_export.h"
#include "picture/picture_image.h"
#include "picture/picture_window.h"
#include "picture/picture_window_state.h"
#include "shared/binary_file.h"
#include "shell/form1.h"
#include "shell/user_choices.h"
#include "tools/replacing_file.h"

namespace quilmark::gui {

namespace {

// The export job of the menu's picture's entry; nothing, with the reason shown, when there is none.
std::optional<SpriteExportJob> JobOf(const ArchiveState& archive, int entryIndex, MessageSink& messages) {
    try {
        return ExportJobOf(archive, entryIndex, "");
    } catch (const std::exception& error) {
        messages.ShowMessage(error.what());
        return std::nullopt;
    }
}

}  // namespace

PictureWindow& Form1::pictureWindow() {
    if (!pictureWindow_) pictureWindow_ = std::make_unique<PictureWindow>(units_, messages_, choices_, this);
    return *pictureWindow_;
}

void Form1::FollowPaletteInPictureWindow() {
    // The window goes on showing its archive's pictures in that archive's colours when another
    // archive is opened.
    if (pictureWindow_ && pictureWindow_->State().Entry().ArchivePath == module1_.Archive.DatPath) {
        pictureWindow_->SetColours(module1_.Archive.Palette);
    }
}

void Form1::shp_image_ContextMenu(int box, QPoint globalPosition) {
    menuPicture_ = PictureInBox(module1_, box, SelectedEntryLine());
    if (!menuPicture_) return;
    pictureMenu_.mnu_picture->popup(globalPosition);
}

void Form1::mnu_picture_window_Click() {
    if (!menuPicture_) return;
    try {
        pictureWindow().ShowPicture(WindowEntryOf(module1_.Archive, menuPicture_->EntryIndex), menuPicture_->Number,
                                    module1_.Archive.Palette);
    } catch (const std::exception& error) {
        messages_.ShowMessage(error.what());
    }
}

void Form1::mnu_copy_picture_Click() {
    if (!menuPicture_) return;
    try {
        const PictureWindowEntry entry = WindowEntryOf(module1_.Archive, menuPicture_->EntryIndex);
        const InputFile archive(entry.ArchivePath);
        const IndexedSurface pixels =
            PixelsToHandOn(ReadShownPicture(archive, entry, menuPicture_->Number), entry.EntryName);
        QGuiApplication::clipboard()->setImage(ImageWithTransparency(pixels, module1_.Archive.Palette));
    } catch (const std::exception& error) {
        messages_.ShowMessage(error.what());
    }
}

// Save and export take what they work on before the chooser is up: the shared state may change
// while the user chooses (a dropped archive opens), the job stays the one the menu was opened on.
void Form1::mnu_save_png_Click() {
    if (!menuPicture_) return;
    const GridPicture picture = *menuPicture_;
    const std::optional<SpriteExportJob> job = JobOf(module1_.Archive, picture.EntryIndex, messages_);
    if (!job) return;
    const std::string archivePath = module1_.Archive.DatPath;
    const SpritePalette palette = PaletteOf(module1_.Archive);
    const std::optional<std::string> path =
        choices_.ChoosePngToSave("Save picture " + std::to_string(picture.Number) + " of " + job->Description + " as",
                                 FolderOf(archivePath) + PictureFileName(job->Stem, picture.Number));
    if (!path) return;
    try {
        const InputFile archive(archivePath);
        ExportSpritePicture(archive, palette, *job, picture.Number, *path);
    } catch (const std::exception& error) {
        messages_.ShowMessage(error.what());
    }
}

void Form1::mnu_export_pictures_Click() {
    if (!menuPicture_) return;
    std::optional<SpriteExportJob> job = JobOf(module1_.Archive, menuPicture_->EntryIndex, messages_);
    if (!job) return;
    const std::string archivePath = module1_.Archive.DatPath;
    const SpritePalette palette = PaletteOf(module1_.Archive);
    const std::optional<std::string> folder =
        choices_.ChooseFolder("Export all pictures of " + job->Description + " into", FolderOf(archivePath));
    if (!folder) return;
    job->Folder = *folder;
    const std::optional<std::string> message = RunWithProgress([&](ProgressWindow& progress) {
        const InputFile archive(archivePath);
        return ExportEntryWithProgress(archive, palette, *job, progress).Message;
    });
    if (message) messages_.ShowMessage(*message);
}

}  // namespace quilmark::gui
