/*
 * Builds sprite pictures, palettes and archives for tests, and turns painted surfaces into text
 * that a test can compare. Sound pictures and palettes go through the program's own encoders,
 * while ShpEntryWithTable puts an entry together by hand so that its table can be wrong. The
 * results are plain bytes, which SpriteEntryFile places in a file on their own and
 * WriteAndOpenArchive packs into an archive with other members.
 */
#include "sprite_fixtures.h"

#include <cstdio>
#include <stdexcept>

#include "archive/archive_state.h"

namespace quilmark::testing {

PictureHeader Header(int rows, int cols, int colStart, int rowStart, int colEnd, int rowEnd) {
    PictureHeader header;
    // The header keeps rows and columns in 16 bits, so they must stay within 32767.
    header.Rows = static_cast<std::int16_t>(rows);
    header.Cols = static_cast<std::int16_t>(cols);
    header.ColStart = colStart;
    header.RowStart = rowStart;
    header.ColEnd = colEnd;
    header.RowEnd = rowEnd;
    return header;
}

std::string PictureText(const IndexedSurface& surface, std::string_view gap) {
    std::string text;
    for (int row = 0; row < surface.Height(); ++row) {
        for (int col = 0; col < surface.Width(); ++col) {
            if (col > 0) text += gap;
            if (!surface.Painted(col, row)) {
                text += '.';
            } else {
                char cell[4];
                // Indexes from 16 up take two digits: 0x1F gives 1F, which without a gap reads
                // like two pixels.
                std::snprintf(cell, sizeof cell, "%X", surface.Index(col, row));
                text += cell;
            }
        }
        text += '\n';
    }
    return text;
}

EncodedPicture SolidPicture(int width, int height, std::uint8_t index) {
    IndexedSurface surface(width, height);
    for (int row = 0; row < height; ++row) surface.HorizontalLine(0, width, row, index);
    return EncodePicture(surface);
}

std::vector<std::uint8_t> ShpEntryWithTable(std::int32_t pictureCount, const std::vector<std::int32_t>& offsets,
                                            const std::vector<std::uint8_t>& afterTable) {
    std::vector<std::uint8_t> bytes = Bytes("1.10");
    // Written as given and not counted from offsets, so the two may disagree. With one offset,
    // afterTable begins at byte 4 + 4 + 8 = 16.
    AppendInt32(bytes, pictureCount);
    for (std::int32_t offset : offsets) {
        AppendInt32(bytes, offset);
        AppendInt32(bytes, 0);
    }
    bytes.insert(bytes.end(), afterTable.begin(), afterTable.end());
    return bytes;
}

std::vector<std::uint8_t> PictureBytes(const EncodedPicture& picture) {
    const auto header = EncodePictureHeader(picture.Header);
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), picture.Codes.begin(), picture.Codes.end());
    return bytes;
}

// The folder is declared before the file, so on destruction the file object goes first and the
// folder is removed after it.
SpriteEntryFile::SpriteEntryFile(const std::vector<std::uint8_t>& entry) {
    const std::vector<std::uint8_t> outside = {4, 0xF, 4, 0xF, 4, 0xF, 4};
    std::vector<std::uint8_t> bytes = outside;
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    // Adds 64 * 7 = 448 bytes, so that a reader running past the entry meets pixel codes and not
    // at once the end of the file.
    for (int i = 0; i < 64; ++i) bytes.insert(bytes.end(), outside.begin(), outside.end());
    file_ = std::make_unique<InputFile>(folder_.Write("ENTRY.BIN", bytes));
    // The entry starts right behind the 7 leading bytes.
    place_ = {static_cast<std::int64_t>(outside.size()), static_cast<std::int64_t>(entry.size())};
}

std::vector<std::uint8_t> OneColourPaletteEntry(int r, int g, int b) {
    Palette colours{};
    colours.fill(MakeColour(r, g, b));
    const PaletteBytes bytes = EncodePalette(colours);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> DistinctPaletteEntry() {
    Palette colours{};
    // Blue is c itself, so no two colours are equal even where red wraps round: c = 100 gives red
    // 300 % 256 = 44, green 155, blue 100.
    for (int c = 0; c < 256; ++c) colours[static_cast<std::size_t>(c)] = MakeColour((c * 3) % 256, 255 - c, c);
    const PaletteBytes bytes = EncodePalette(colours);
    return {bytes.begin(), bytes.end()};
}

std::string WriteAndOpenArchive(Module1& module, const ScratchFolder& folder, const std::vector<ArchiveMember>& members,
                                const std::string& fileName) {
    const std::string path = folder.Write(fileName, BuildArchiveBytes(members));
    OpenArchive(module, path);
    return path;
}

int EntryIndex(const Module1& module, const std::string& name) {
    const DatDirectory& directory = module.Archive.DatDirectory;
    for (int i = 0; i < directory.RecordCount; ++i) {
        // The first match wins if a name occurs twice.
        if (ListText(directory.Entries[static_cast<std::size_t>(i)]) == name) return i;
    }
    // Throws instead of giving an index such as -1, so a misspelt name stops the test here.
    throw std::runtime_error("no entry " + name);
}

}  // namespace quilmark::testing
