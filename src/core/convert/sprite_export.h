#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archive/archive_state.h"
#include "archive/entry_data.h"
#include "convert/pixel_budget.h"
#include "shared/binary_file.h"

namespace quilmark {

// The colours the viewer paints an archive's pictures in, and where they come from.
struct SpritePalette {
    Palette Colours{};
    // kArchivePaletteSource or kBuiltinPaletteSource, or the name of the palette entry chosen for viewing
    std::string Source;
};
SpritePalette PaletteOf(const ArchiveState& archive);

// A manifest may keep this many code bytes of pictures with format errors, all pictures together.
inline constexpr std::int64_t kMaxKeptCodeBytes = std::int64_t{16} << 20;

struct SpriteExportJob {
    EntryPlace Place;
    std::string EntryName;    // the list text as UTF-8, as the manifest names the entry
    std::string Description;  // how messages name the entry, e.g. "PANZER2.DAT: TANK.SHP"
    std::string Folder;       // an existing folder
    std::string Stem;
    bool Rgba = false;        // every picture as RGBA instead of indexed
};

// The job for entry entryIndex of the open archive, into folder: its list text, described as
// "<archive path>: <entry>" with both escaped, its file stem, indexed PNGs. Throws QuilmarkError
// naming the archive when the index is no entry.
SpriteExportJob ExportJobOf(const ArchiveState& archive, int entryIndex, const std::string& folder);

// A picture that got no file: by its kind (format errors, no pixels), or refused as a failure
// (beyond the pixel limit, no memory for it).
struct PictureNote {
    std::string Text;
    bool Failure = false;
};

struct SpriteExportResult {
    int PictureCount = 0;
    int FilesWritten = 0;
    std::vector<PictureNote> Notes;  // in picture order
    std::string ManifestPath;

    int Failures() const;
};

// Writes every picture of the sprite entry as <stem>_<NNNN>.png into the folder, and the manifest
// <stem>.json beside them, all through the replacing-file routine. Indexed PNGs carry all 256
// colours in palette order and the entry's transparent index (the highest that no picture of the
// entry paints), or, where every index is painted somewhere, each picture's own; a picture that
// paints all 256 and leaves pixels unpainted is written as RGBA, as is every picture with job.Rgba.
// beforePicture, when given, is called before each file is written. budget, when given, bounds the
// pixels held at once together with other exports. Throws QuilmarkError naming the file or the
// entry: a picture whose header lies outside the entry ends the export after the files before it,
// without a manifest.
SpriteExportResult ExportSpriteEntry(const InputFile& archive, const SpritePalette& palette, const SpriteExportJob& job,
                                     const std::function<void(int number, int count)>& beforePicture = {},
                                     PixelBudget* budget = nullptr);

// Writes picture `number` of the sprite entry to path, the file export writes for it: of the same
// kind, with the entry's transparent index (decided over all its pictures), through the
// replacing-file routine. job's Folder and Stem are not used. Throws QuilmarkError naming the
// picture when there is no such picture, when export writes no file for it (the note it gives),
// or when a picture up to it lies outside the entry; and naming the file when it cannot be written.
void ExportSpritePicture(const InputFile& archive, const SpritePalette& palette, const SpriteExportJob& job, int number,
                         const std::string& path);

// "<description>: 1 of 2 pictures was not written", for a result with failures.
std::string PicturesNotWrittenMessage(const std::string& description, const SpriteExportResult& result);

}  // namespace quilmark
