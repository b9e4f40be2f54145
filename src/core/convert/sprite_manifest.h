#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/palette.h"
#include "sprite/shp_format.h"

namespace quilmark {

// The manifest that export writes beside a sprite entry's PNG files and that import reads: one
// JSON object. Every key name is defined here, once, for writing and reading alike.
namespace manifest_key {
inline constexpr const char* kName = "name";
inline constexpr const char* kTag = "tag";
inline constexpr const char* kPaletteSource = "palette_source";
inline constexpr const char* kPalette = "palette";
inline constexpr const char* kTransparentIndex = "transparent_index";
inline constexpr const char* kPictures = "pictures";
inline constexpr const char* kNumber = "number";
inline constexpr const char* kFile = "file";
inline constexpr const char* kState = "state";
inline constexpr const char* kRows = "rows";
inline constexpr const char* kCols = "cols";
inline constexpr const char* kColStart = "col_start";
inline constexpr const char* kRowStart = "row_start";
inline constexpr const char* kColEnd = "col_end";
inline constexpr const char* kRowEnd = "row_end";
inline constexpr const char* kUnused = "unused";
inline constexpr const char* kSecondOffset = "second_offset";
inline constexpr const char* kCodes = "codes";
}  // namespace manifest_key

inline constexpr const char* kArchivePaletteSource = "GAME.PAL";
inline constexpr const char* kBuiltinPaletteSource = "built-in";

// The largest manifest import reads.
inline constexpr std::int64_t kMaxManifestBytes = std::int64_t{64} << 20;

// One picture. On reading, every field but the position in the list may be left out.
struct ManifestPicture {
    std::optional<std::int64_t> Number;
    std::optional<std::string> File;        // UTF-8, relative to the manifest's folder
    std::optional<PictureJudgement> State;  // Ok, Empty or FormatErrors
    std::optional<std::int64_t> Rows;
    std::optional<std::int64_t> Cols;
    std::optional<std::int64_t> ColStart;
    std::optional<std::int64_t> RowStart;
    std::optional<std::int64_t> ColEnd;
    std::optional<std::int64_t> RowEnd;
    std::optional<std::array<std::uint8_t, 4>> Unused;  // the header's four unused bytes, in file order
    std::optional<std::int64_t> SecondOffset;           // the picture table's second value
    // Where the entry has no transparent index: the one this picture's file has, if any.
    std::optional<std::uint8_t> TransparentIndex;
    // A picture with format errors: its code bytes, which nothing decodes.
    std::optional<std::vector<std::uint8_t>> Codes;

    bool HasWholeHeader() const { return Rows && Cols && ColStart && RowStart && ColEnd && RowEnd; }
    bool operator==(const ManifestPicture&) const = default;
};

struct SpriteManifest {
    std::string Name;  // UTF-8
    std::optional<std::array<std::uint8_t, 4>> Tag;
    std::optional<std::string> PaletteSource;
    std::optional<Palette> Colours;
    // The index that every file of the entry leaves unpainted; nothing when every index is painted
    // somewhere in the entry.
    std::optional<std::uint8_t> TransparentIndex;
    std::vector<ManifestPicture> Pictures;

    bool operator==(const SpriteManifest&) const = default;
};

// The picture's header fields and the values the format carries beside them, all set.
void SetPictureFields(ManifestPicture& picture, const PictureHeader& header, std::int32_t secondOffset);

// The unused bytes as the header's 32-bit value, 0 when they are not given.
std::int32_t UnusedOf(const ManifestPicture& picture);

// The header that the fields give; only for a picture whose whole header is set.
PictureHeader HeaderOf(const ManifestPicture& picture);

// The manifest as JSON text: an object with one line per key, the palette eight colours to a line
// and each picture on a line of its own.
std::string ManifestText(const SpriteManifest& manifest);

// Reads a manifest's text. Throws QuilmarkError naming manifestPath and the problem: invalid JSON
// (with its line and column), a key it does not know, a value of the wrong type or out of range, no
// pictures or more than 5000.
SpriteManifest ParseManifest(const std::string& text, const std::string& manifestPath);

// Reads the manifest file (at most kMaxManifestBytes) and parses it.
SpriteManifest ReadManifest(const std::string& manifestPath);

}  // namespace quilmark
