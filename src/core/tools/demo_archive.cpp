#include "tools/demo_archive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "archive/palette.h"
#include "shared/file_system.h"
#include "shared/little_endian.h"
#include "tools/demo_sprites.h"
#include "tools/folder_files.h"
#include "tools/replacing_file.h"

namespace quilmark {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

Bytes PaletteEntry(const Palette& palette) {
    const PaletteBytes bytes = EncodePalette(palette);
    return {bytes.begin(), bytes.end()};
}

// The same colours by moonlight: darker, with the blue kept.
Palette NightPalette() {
    Palette palette = BuiltinPalette();
    for (ColourValue& colour : palette) {
        colour = MakeColour(RedOf(colour) * 2 / 5, GreenOf(colour) / 2, BlueOf(colour) * 3 / 4);
    }
    return palette;
}

// A tenth of a second of engine rumble: 8-bit mono PCM at 8000 samples per second.
Bytes EngineSound() {
    constexpr int kSampleRate = 8000;
    constexpr int kSamples = 800;
    Bytes bytes(44 + kSamples);
    const auto put32 = [&](std::size_t at, std::int32_t value) { WriteInt32LE(bytes.data() + at, value); };
    const auto put16 = [&](std::size_t at, std::int16_t value) { WriteInt16LE(bytes.data() + at, value); };
    const auto putTag = [&](std::size_t at, std::string_view tag) {
        for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(tag[i]);
    };
    putTag(0, "RIFF");
    put32(4, static_cast<std::int32_t>(bytes.size() - 8));
    putTag(8, "WAVE");
    putTag(12, "fmt ");
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 1);  // mono
    put32(24, kSampleRate);
    put32(28, kSampleRate);
    put16(32, 1);
    put16(34, 8);
    putTag(36, "data");
    put32(40, kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double wave = 0.5 * std::sin(2 * 3.14159265 * 55 * t) + 0.25 * std::sin(2 * 3.14159265 * 110 * t + 1);
        bytes[44 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(128 + std::lround(90 * wave));
    }
    return bytes;
}

// A small tile map: a tag, width and height, then one tile number per cell.
Bytes LevelMap() {
    Bytes bytes = TextBytes("MAP1");
    bytes.push_back(8);
    bytes.push_back(8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) bytes.push_back(static_cast<std::uint8_t>(x == y ? 2 : (x + y) % 5 == 0 ? 1 : 0));
    }
    return bytes;
}

constexpr std::string_view kReadme =
    "Quilmark demo archive\r\n"
    "\r\n"
    "Every entry of this archive was made by Quilmark's own code.\r\n"
    "TANK.SHP     a tank whose turret turns once around (32 pictures)\r\n"
    "EXPLODE.SHP  a blast fading into smoke (20 pictures)\r\n"
    "BIGMAP.SHP   a landscape larger than the picture frame\r\n"
    "UNITS.SHP    360 numbered map markers, for paging through series\r\n"
    "EMPTY.SHP    empty pictures\r\n"
    "BROKEN.SHP   a picture with format errors between two good ones\r\n"
    "GAME.PAL     the colours of all pictures; NIGHT.PAL a darker set\r\n";

constexpr std::string_view kUpdateList =
    "Update list\r\n"
    "TANK.SHP 1.10\r\n"
    "GAME.PAL 1.00\r\n";

Bytes EmptyPicturesEntry() {
    EncodedPicture noRows;  // both starts inside the size, but no row to paint
    noRows.Header.Cols = 47;
    noRows.Header.Rows = 31;
    noRows.Header.ColStart = 0;
    noRows.Header.RowStart = 10;
    noRows.Header.ColEnd = 47;
    noRows.Header.RowEnd = 5;
    return BuildShpEntry({EncodePicture(IndexedSurface(48, 32)), MarkerPicture(6), noRows});
}

Bytes BrokenPictureEntry() {
    EncodedPicture broken = MarkerPicture(2);
    broken.Header.ColEnd = broken.Header.Cols + 8;  // data claimed beyond the picture's width
    broken.Header.RowEnd = broken.Header.Rows + 2;
    return BuildShpEntry({MarkerPicture(1), broken, MarkerPicture(3)});
}

}  // namespace

std::vector<ArchiveMember> DemoArchiveMembers() {
    std::vector<ArchiveMember> members = {
        {"README.TXT", TextBytes(kReadme)},
        {"GAME.PAL", PaletteEntry(BuiltinPalette())},
        {"TANK.SHP", BuildShpEntry(TankPictures())},
        {"EXPLODE.SHP", BuildShpEntry(ExplosionPictures())},
        {"BIGMAP.SHP", BuildShpEntry({LandscapePicture()})},
        {"UNITS.SHP", BuildShpEntry(MarkerPictures())},
        {"EMPTY.SHP", EmptyPicturesEntry()},
        {"BROKEN.SHP", BrokenPictureEntry()},
        {"NIGHT.PAL", PaletteEntry(NightPalette())},
        {"ENGINE.WAV", EngineSound()},
        {"LEVEL1.MAP", LevelMap()},
        {"000DATUP.000", TextBytes(kUpdateList)},
    };
    // In the order building lists a folder's files, so that extracting the demo and building the
    // folder again gives the demo's very bytes.
    std::stable_sort(members.begin(), members.end(), [](const ArchiveMember& a, const ArchiveMember& b) {
        return FolderOrderKey(a.Name) < FolderOrderKey(b.Name);
    });
    return members;
}

std::string WriteDemoArchive(const std::string& folder) {
    const std::string path = WithTrailingSeparator(folder) + kPanzerDatName;
    // Refused before the archive is put together, and again, without a gap, when it is put in place.
    ReplacingFile file(path, ReplaceMode::NewFileOnly);
    file.Write(BuildArchiveBytes(DemoArchiveMembers()));
    file.Commit(true);
    return path;
}

}  // namespace quilmark
