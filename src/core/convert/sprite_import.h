#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/png_indices.h"
#include "convert/sprite_manifest.h"
#include "shared/progress_window.h"
#include "sprite/shp_encoder.h"

namespace quilmark {

struct ImportReport {
    int Pictures = 0;
    std::int64_t Bytes = 0;
    std::vector<std::string> ColourChanges;
};

// "<output>: 3 pictures, 1234 bytes": what an import wrote.
std::string ImportSummary(const std::string& outputPath, const ImportReport& report);

// The summary and then the colour changes, one a line, the first kImportChangesNamed of them and
// how many more there are: what the desktop program shows after an import.
inline constexpr std::size_t kImportChangesNamed = 20;
std::string ImportedMessage(const std::string& outputPath, const ImportReport& report);

// Reads the manifest and builds the sprite entry it describes into outputPath: each picture from
// its PNG (a path relative to the manifest's folder), or, for empty pictures and pictures with
// format errors, from its header fields alone. Header fields the manifest gives must agree with
// the PNG; those it leaves out are derived (cols and rows from the PNG's size, the data rectangle
// as the painted pixels' bounding box). Codes take the fewest bytes the format allows. Each
// picture is written as soon as it is made, so that memory holds one picture at a time however
// large the entry; the picture table is filled in at the end. The file goes through the
// replacing-file routine: whole or not at all, a link there replaced rather than followed. Refuses
// an output that is the manifest or one of its PNG files. Shows each file on the progress window
// as it is read. Throws QuilmarkError naming the manifest or the PNG file and the problem;
// outputPath then keeps what it held.
ImportReport ImportSprite(const std::string& manifestPath, const std::string& outputPath, ColourMatching matching,
                          ProgressWindow& progress);

}  // namespace quilmark
