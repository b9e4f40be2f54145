/*
 * Builds small archives from hand-made one-row pictures, exports their sprite entries to PNG files
 * and a JSON manifest, and reads both back to compare pixels, transparent indices, messages and
 * file names. The pictures are encoded, wrapped into an entry and an archive, written to a scratch
 * folder and opened again, so that export works on a real file. The early tests share one helper
 * for this path; the later ones open the archive themselves to reach single-picture export, export
 * with a progress window and export of a whole archive on several threads. A palette has to be
 * loaded into the archive state before the export takes it from there.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "archive/dat_writer.h"
#include "convert/export_all.h"
#include "convert/export_names.h"
#include "convert/export_one_entry.h"
#include "convert/png_reader.h"
#include "convert/sprite_export.h"
#include "convert/sprite_manifest.h"
#include "error_message.h"
#include "recording_progress_window.h"
#include "scratch_folder.h"
#include "sprite_fixtures.h"

namespace quilmark {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture of width x 1 pixels painting these indices from column 0, the rest unpainted.
EncodedPicture Row(int width, const std::vector<int>& indices) {
    // The surface starts without painted pixels, and only the listed columns are set. Row(3, {255,
    // 7}) paints columns 0 and 1 and leaves column 2 unpainted. The list must not be longer than
    // the width.
    IndexedSurface picture(width, 1);
    for (std::size_t i = 0; i < indices.size(); ++i) picture.SetPixel(static_cast<int>(i), 0, static_cast<std::uint8_t>(indices[i]));
    return EncodePicture(picture);
}

// Both ends are included: Indices(0, 198) gives 199 values.
std::vector<int> Indices(int from, int to) {
    std::vector<int> indices;
    for (int i = from; i <= to; ++i) indices.push_back(i);
    return indices;
}

// What one export left behind. Folder ends in a slash, so a file name can be appended to it
// directly.
struct Exported {
    SpriteExportResult Result;
    SpriteManifest Manifest;
    std::string Folder;
};

// Writes a one-entry archive, exports entry 0 and reads the manifest back. The archive name and
// the stem T are fixed, so a second call with the same scratch folder overwrites the files of the
// first; check the first result before calling again.
Exported Export(const testing::ScratchFolder& scratch, const Bytes& entry, bool rgba = false) {
    const std::string path = scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"T.SHP", entry}}));
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, path);
    const InputFile file(path);
    const SpriteExportJob job{PlaceOfEntry(archive.DatDirectory, 0, path), "T.SHP", "A: T.SHP", scratch.Path(), "T", rgba};
    // The manifest starts empty because its path is known only from the export result, which this
    // same line produces.
    Exported exported{ExportSpriteEntry(file, PaletteOf(archive), job), {}, scratch.Path() + "/"};
    exported.Manifest = ReadManifest(exported.Result.ManifestPath);
    return exported;
}

// The alpha of each palette entry that is not opaque, as "index:alpha".
std::vector<std::string> TransparentEntries(const PngPicture& png) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < png.Palette.size(); ++i) {
        if (png.Palette[i].Alpha != 255) entries.push_back(std::to_string(i) + ":" + std::to_string(png.Palette[i].Alpha));
    }
    return entries;
}

// One transparent index for the entry: the highest that no picture paints; a picture without an
// unpainted pixel has no tRNS at all.
TEST(ExportSpriteEntry, TheEntrysFilesShareOneTransparentIndex) {
    const testing::ScratchFolder scratch;
    // The three pictures together paint 7, 250, 254 and 255, so the highest free index for the
    // entry is 253. Picture 1 alone could have used 254, which shows that the choice is made over
    // the whole entry.
    const Exported exported = Export(scratch, BuildShpEntry({Row(3, {255, 7}), Row(2, {250, 254}), Row(4, {})}));
    EXPECT_EQ(exported.Manifest.TransparentIndex, 253);
    EXPECT_EQ(exported.Manifest.PaletteSource, kBuiltinPaletteSource);
    const PngPicture first = ReadPng(exported.Folder + "T_0001.png", 32768);
    ASSERT_EQ(first.Palette.size(), 256u);
    EXPECT_EQ(first.Pixels, (Bytes{255, 7, 253}));
    EXPECT_EQ(TransparentEntries(first), std::vector<std::string>{"253:0"});
    // Picture 2 paints both of its pixels, so its palette stays fully opaque although the entry
    // has a transparent index.
    EXPECT_TRUE(TransparentEntries(ReadPng(exported.Folder + "T_0002.png", 32768)).empty());
    const PngPicture empty = ReadPng(exported.Folder + "T_0003.png", 32768);
    // The parentheses matter: this is four bytes of 253, while braces would make the two bytes 4
    // and 253.
    EXPECT_EQ(empty.Pixels, Bytes(4, 253));
    EXPECT_EQ(TransparentEntries(empty), std::vector<std::string>{"253:0"});
    // A picture carries an index of its own in the manifest only where the entry has no shared
    // one.
    for (const ManifestPicture& picture : exported.Manifest.Pictures) EXPECT_FALSE(picture.TransparentIndex.has_value());
}

// Every index painted somewhere: each picture gets the highest index it does not paint itself, and
// one that paints all 256 beside unpainted pixels is written as RGBA.
TEST(ExportSpriteEntry, WhereEveryIndexIsPaintedEachPictureHasItsOwn) {
    const testing::ScratchFolder scratch;
    // The rows are one or more pixels wider than their index lists, so each picture has unpainted
    // pixels and needs transparency. Picture 1 paints 0 to 198 and can use 255; picture 2 paints
    // 199 to 255, so 198 is its highest free index; picture 3 paints 0 to 255 and has none left.
    const Exported exported =
        Export(scratch, BuildShpEntry({Row(200, Indices(0, 198)), Row(60, Indices(199, 255)), Row(257, Indices(0, 255))}));
    EXPECT_FALSE(exported.Manifest.TransparentIndex.has_value());
    const PngPicture first = ReadPng(exported.Folder + "T_0001.png", 32768);
    EXPECT_EQ(TransparentEntries(first), std::vector<std::string>{"255:0"});
    // Column 199 is the one unpainted pixel of picture 1, so it holds the transparent index.
    EXPECT_EQ(first.Pixels.back(), 255);
    EXPECT_EQ(TransparentEntries(ReadPng(exported.Folder + "T_0002.png", 32768)), std::vector<std::string>{"198:0"});
    EXPECT_FALSE(ReadPng(exported.Folder + "T_0003.png", 32768).Indexed());
    EXPECT_EQ(exported.Manifest.Pictures[0].TransparentIndex, 255);
    EXPECT_EQ(exported.Manifest.Pictures[1].TransparentIndex, 198);
    EXPECT_FALSE(exported.Manifest.Pictures[2].TransparentIndex.has_value());

    // RGBA on request, not for want of a free index: the manifest still records 254, the highest
    // index besides the painted 255 and 7. This export reuses the scratch folder, so it has to
    // come after the checks above.
    const Exported rgba = Export(scratch, BuildShpEntry({Row(3, {255, 7})}), true);
    EXPECT_FALSE(ReadPng(rgba.Folder + "T_0001.png", 32768).Indexed());
    EXPECT_EQ(rgba.Manifest.TransparentIndex, 254);
}

// A picture with format errors gets no PNG, so the manifest has to carry its header fields and raw
// codes, or they would be lost.
TEST(ExportSpriteEntry, ThePicturesFieldsAndValuesGoIntoTheManifest) {
    const testing::ScratchFolder scratch;
    EncodedPicture broken = Row(2, {1});
    // A picture 2 pixels wide has no column 9, and this is what makes its format wrong.
    broken.Header.ColEnd = 9;
    // Four different bytes, so a wrong byte order would show: stored little-endian, the number
    // reads 1, 2, 3, 4 in the manifest.
    broken.Header.Unused = 0x04030201;
    broken.SecondOffset = -3;
    // The tag holds a zero byte and a byte above 127. It must come back as four raw bytes, neither
    // cut at the zero nor changed as text.
    const Exported exported = Export(scratch, BuildShpEntry({broken, Row(2, {5})}, {'Q', '1', 0, 0xE4}));
    EXPECT_EQ(exported.Manifest.Name, "T.SHP");
    EXPECT_EQ(exported.Manifest.Tag, (std::array<std::uint8_t, 4>{'Q', '1', 0, 0xE4}));
    const ManifestPicture& first = exported.Manifest.Pictures.at(0);
    EXPECT_EQ(first.State, PictureJudgement::FormatErrors);
    EXPECT_FALSE(first.File.has_value());
    EXPECT_EQ(first.ColEnd, 9);
    EXPECT_EQ(first.Unused, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(first.SecondOffset, -3);
    EXPECT_EQ(first.Codes, broken.Codes);
    // Files are numbered by the picture's place in the entry, so the second picture stays 0002
    // although the first has no file.
    EXPECT_EQ(exported.Manifest.Pictures.at(1).File, "T_0002.png");
    ASSERT_EQ(exported.Result.Notes.size(), 1u);
    EXPECT_EQ(exported.Result.Notes[0].Text, "A: T.SHP picture 1: format errors, no file written");
    // The skipped picture is a note to the user, not a failed export.
    EXPECT_FALSE(exported.Result.Notes[0].Failure);
}

// Saving one picture writes the very file export writes for it, with the whole entry's
// transparent index, and refuses a picture that export writes no file for.
TEST(ExportSpritePicture, OnePictureIsTheFileExportWritesForIt) {
    const testing::ScratchFolder scratch;
    EncodedPicture broken = Row(2, {1});
    broken.Header.ColEnd = 9;
    // The first picture is the telling one: alone it would get transparent index 254, but picture
    // 2 paints 254, so the shared index is 253. The files can match only if single export looks at
    // the whole entry too.
    const Exported exported = Export(scratch, BuildShpEntry({Row(3, {255, 7}), Row(2, {250, 254}), broken}));
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    const std::string archivePath = scratch.File("PANZER2.DAT");
    OpenArchive(archive, archivePath);
    const InputFile file(archivePath);
    // Folder and stem stay empty because ExportSpritePicture is given the full output path.
    const SpriteExportJob job{PlaceOfEntry(archive.DatDirectory, 0, archivePath), "T.SHP", "A: T.SHP", "", "", false};
    for (int number : {1, 2}) {
        const std::string path = scratch.File("one.png");
        ExportSpritePicture(file, PaletteOf(archive), job, number, path);
        // The comparison is byte for byte, so it covers the palette and the PNG's compression as
        // well as the pixels.
        EXPECT_EQ(testing::ReadAll(path), testing::ReadAll(exported.Folder + PictureFileName("T", number))) << number;
    }
    struct Refused {
        int Number;
        std::string Message;
    };
    // Picture numbers start at 1, so with three pictures 0 and 4 are the nearest numbers outside
    // the range; 3 exists but has format errors.
    for (const Refused& refused : {Refused{3, "A: T.SHP picture 3: format errors, no file written"},
                                   Refused{4, "A: T.SHP: there is no picture 4; the entry holds 3 pictures"},
                                   Refused{0, "A: T.SHP: there is no picture 0; the entry holds 3 pictures"}}) {
        try {
            ExportSpritePicture(file, PaletteOf(archive), job, refused.Number, scratch.File("refused.png"));
            // This records the failure without leaving the test, so the remaining numbers are
            // still tried.
            ADD_FAILURE() << "picture " << refused.Number << " was written";
        } catch (const QuilmarkError& error) {
            EXPECT_EQ(std::string(error.what()), refused.Message);
        }
    }
    // A refusal must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.File("refused.png")));
}

// The export of one entry from the desktop program: the progress window follows the pictures and
// closes as a tool's run does, and the report names what was written and what was not.
TEST(ExportEntryWithProgress, ShowsEachPictureAndReportsTheResult) {
    const testing::ScratchFolder scratch;
    EncodedPicture broken = Row(2, {1});
    broken.Header.ColEnd = 9;
    const std::string archivePath =
        scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"T.SHP", BuildShpEntry({Row(3, {255, 7}), broken, Row(2, {5})})}}));
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, archivePath);
    const InputFile file(archivePath);
    std::filesystem::create_directory(scratch.File("out"));
    const SpriteExportJob job = ExportJobOf(archive, 0, scratch.File("out"));
    EXPECT_EQ(job.Description, archivePath + ": T.SHP");
    EXPECT_EQ(job.Stem, "T");

    testing::RecordingProgressWindow progress;
    const ToolReport report = ExportEntryWithProgress(file, PaletteOf(archive), job, progress);
    EXPECT_EQ(report.Outcome, ToolOutcome::Finished);
    // The count in the summary is of files written, 2 of the 3 pictures; the note on the skipped
    // one follows on a line of its own.
    EXPECT_EQ(report.Message, archivePath + ": T.SHP: 2 pictures exported into " + scratch.File("out") +
                                  ", with the manifest T.json\n" + archivePath + ": T.SHP picture 2: format errors, no file written");
    EXPECT_EQ(testing::FolderNames(scratch.File("out")), (std::vector<std::string>{"T.json", "T_0001.png", "T_0003.png"}));
    EXPECT_EQ(progress.Starting("caption"), (std::vector<std::string>{"caption Quilmark - Picture Export", "caption Quilmark - "}));
    // Picture 2 gets no message since no file is written for it, yet picture 3 keeps its number
    // and the total stays 3.
    EXPECT_EQ(progress.Starting("message"),
              (std::vector<std::string>{"message " + archivePath + ": T.SHP\r\nPicture 1 of 3: " + scratch.File("out/T_0001.png"),
                                        "message " + archivePath + ": T.SHP\r\nPicture 3 of 3: " + scratch.File("out/T_0003.png")}));
    // The value goes from 0 straight to 2 because the skipped picture 2 has no step of its own. It
    // ends at 3, so the bar is full even though only two files were written.
    EXPECT_EQ(progress.Starting("value total"),
              (std::vector<std::string>{"value total 0", "value total 0", "value total 2", "value total 3"}));
    EXPECT_EQ(progress.calls.back(), "hide");

    // A failure is the report's, and the window closes all the same.
    testing::RecordingProgressWindow failed;
    // The same job with a folder that does not exist, so writing the first PNG fails. The call
    // must return a Failed report instead of letting the exception out.
    SpriteExportJob nowhere = job;
    nowhere.Folder = scratch.File("missing");
    const ToolReport failure = ExportEntryWithProgress(file, PaletteOf(archive), nowhere, failed);
    EXPECT_EQ(failure.Outcome, ToolOutcome::Failed);
    EXPECT_NE(failure.Message.find(scratch.File("missing/T_0001.png")), std::string::npos) << failure.Message;
    EXPECT_EQ(failed.calls.back(), "hide");
}

TEST(ExportNames, StemsAndTheirFolders) {
    EXPECT_EQ(FileStem(DatEntry{0, StoredName("TANK.OLD.SHP")}), "TANK");
    EXPECT_EQ(FileStem(DatEntry{0, StoredName(".SHP")}), "unnamed");
    EXPECT_EQ(FileStem(DatEntry{0, StoredName("A/B.SHP")}), "A_B");
    EXPECT_EQ(PictureFileName("TANK", 7), "TANK_0007.png");
    // Four digits are the least width, not a limit: larger numbers are written in full.
    EXPECT_EQ(PictureFileName("TANK", 12345), "TANK_12345.png");
    // Names are compared without regard to case, also beyond ASCII: the last two are a small and a
    // capital a with umlaut. The first of a group keeps its name and later ones get a number from
    // 2 up. Here "tank" cannot take 2, because the list itself holds TANK-2, so it becomes tank-3
    // and the next TANK becomes TANK-4.
    EXPECT_EQ(DistinctFolderNames({"TANK", "UNITS", "tank", "TANK", "TANK-2", "\xC3\xA4", "\xC3\x84"}),
              (std::vector<std::string>{"TANK", "UNITS", "tank-3", "TANK-4", "TANK-2", "\xC3\xA4", "\xC3\x84-2"}));
}

// Each entry into a folder of its own, colliding stems apart; an entry that fails, a folder that is
// a link, and the others are exported all the same.
TEST(ExportAllSprites, EveryEntryGoesOnWhateverAnotherDoes) {
    const testing::ScratchFolder scratch;
    Bytes badCount = BuildShpEntry({Row(2, {1})});
    // The entry was built with one picture, so clearing this one byte turns its count from 1 to 0.
    badCount[4] = 0;  // no pictures
    const std::string path = scratch.Write(
        "PANZER2.DAT", BuildArchiveBytes({{"TANK.SHP", BuildShpEntry({Row(2, {1}), Row(3, {2})})},
                                          {"NOTES.TXT", testing::Bytes("not a sprite")},
                                          {"BAD.SHP", badCount},
                                          {"TANK.OLD.SHP", BuildShpEntry({Row(1, {3})})},
                                          {"LINKED.SHP", BuildShpEntry({Row(1, {4})})},
                                          {"UNITS.SHP", BuildShpEntry({Row(4, {5, 6})})}}));
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, path);
    const testing::ScratchFolder out;
    const testing::ScratchFolder elsewhere;
    // The link leads to an existing, writable folder, so writing through it would succeed if
    // export did not check for links.
    std::filesystem::create_symlink(elsewhere.Path(), out.File("LINKED"));
    testing::RecordingProgressWindow progress;
    const ExportAllResult result = ExportAllSprites(archive, out.Path(), false, progress, 3);

    // NOTES.TXT is not counted. Of the five sprite entries TANK gives two files, TANK.OLD and
    // UNITS one each, which makes 4; BAD and LINKED fail.
    EXPECT_EQ(result.SpriteEntries, 5);
    EXPECT_EQ(result.FilesWritten, 4);
    EXPECT_EQ(result.FailedEntries, 2);
    // The failures are expected in the archive's order, although three threads work on the entries
    // and may finish in another.
    EXPECT_EQ(result.Failures, (std::vector<std::string>{
                                   path + ": BAD.SHP: the picture count 0 is out of range (1 to 5000)",
                                   out.File("LINKED") + ": is a link; export writes only into folders"}));
    EXPECT_EQ(result.Renamed, std::vector<std::string>{path + ": TANK.OLD.SHP: exported into " + out.File("TANK-2") +
                                                       ", since another sprite entry has the stem \"TANK\""});
    EXPECT_EQ(testing::FolderNames(out.File("TANK")), (std::vector<std::string>{"TANK.json", "TANK_0001.png", "TANK_0002.png"}));
    // Only the folder gets the number; the files inside keep the plain stem TANK.
    EXPECT_EQ(testing::FolderNames(out.File("TANK-2")), (std::vector<std::string>{"TANK.json", "TANK_0001.png"}));
    EXPECT_EQ(testing::FolderNames(out.File("UNITS")), (std::vector<std::string>{"UNITS.json", "UNITS_0001.png"}));
    EXPECT_TRUE(testing::FolderNames(elsewhere.Path()).empty());
    EXPECT_EQ(EntriesNotExportedMessage(path, result), path + ": 2 of 5 sprite entries were not exported whole");
    EXPECT_EQ(progress.Starting("caption").front(), "caption Quilmark - Export All Sprites");
    // Failed entries count as done too, so the bar reaches the full 5.
    EXPECT_EQ(progress.Starting("value total").back(), "value total 5");
    EXPECT_EQ(progress.calls.back(), "hide");
}

// The same obstacle at two levels: a file in the place of one entry's folder is listed among the
// failures, while a file given as the output folder itself stops the whole export with an
// exception.
TEST(ExportAllSprites, AFileWhereAFolderGoesIsNotAFolder) {
    const testing::ScratchFolder scratch;
    const std::string path = scratch.Write("PANZER2.DAT", BuildArchiveBytes({{"E.SHP", BuildShpEntry({Row(3, {1})})}}));
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, path);
    const testing::ScratchFolder out;
    const std::string file = out.Write("E", "a file");
    testing::RecordingProgressWindow progress;
    EXPECT_EQ(ExportAllSprites(archive, out.Path(), false, progress, 1).Failures,
              std::vector<std::string>{file + " is not a folder"});
    EXPECT_EQ(testing::ErrorMessageOf([&] { ExportAllSprites(archive, file, false, progress, 1); }),
              file + " is not a folder");
}

// A system that starts only so many threads: the export is done all the same, by the threads it
// started or, with none, by the caller, and every thread is joined.
TEST(ExportAllSprites, FewerThreadsThanAskedForStillExportEverything) {
    const testing::ScratchFolder scratch;
    std::vector<ArchiveMember> entries;
    // Entry i paints index i + 1, one picture each, so a complete export has six files in six
    // folders.
    for (int i = 0; i < 6; ++i) entries.push_back({"E" + std::to_string(i) + ".SHP", BuildShpEntry({Row(3, {i + 1})})});
    const std::string path = scratch.Write("PANZER2.DAT", BuildArchiveBytes(entries));
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, path);
    // Four threads are asked for below, so each of these limits is reached and the starter throws
    // at least once if all four are tried.
    for (const int allowed : {0, 1, 2}) {
        int started = 0;
        // Stands in for the system's limit with the error that thread creation gives when
        // resources run out. The counter is a plain int captured by reference, so the starter must
        // not be called from several threads at once.
        const ThreadStarter start = [&](std::function<void()> work) {
            if (started == allowed) throw std::system_error(EAGAIN, std::generic_category(), "pthread_create");
            ++started;
            return StartThread(std::move(work));
        };
        // A new folder for each limit, so the six folders counted below come from this round
        // alone.
        const testing::ScratchFolder out;
        testing::RecordingProgressWindow progress;
        const ExportAllResult result = ExportAllSprites(archive, out.Path(), false, progress, 4, start);
        EXPECT_EQ(result.FilesWritten, 6) << allowed;
        EXPECT_TRUE(result.Failures.empty()) << allowed;
        EXPECT_EQ(testing::FolderNames(out.Path()).size(), 6u) << allowed;
        EXPECT_EQ(progress.Starting("value total").back(), "value total 6") << allowed;
    }
}

}  // namespace
}  // namespace quilmark
