// Every picture of a sprite entry read from any bytes by the bounded entry reader: decoded from the
// file onto an indexed surface sized from its header, and from the same codes in memory onto a
// 32-bit surface of that size, which must agree. Bytes follow the entry in the file, so a read past
// its end would paint what the codes in memory do not.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "archive/palette.h"
#include "memory_file.h"
#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "sprite/colour_surface.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_entry_reader.h"
#include "require.h"

namespace {

using namespace quilmark;

// Surfaces stay small enough for thousands of runs a second; clipping is tested all the same.
constexpr int kMaxSide = 48;

using quilmark::fuzz::Require;

const Palette& TestPalette() {
    static const Palette palette = [] {
        Palette p{};
        LoadBuiltinPalette(p);
        return p;
    }();
    return palette;
}

// What comes after the entry in the file: runs of 127 pixels of index 0xF.
std::vector<std::uint8_t> WithBytesAfter(std::span<const std::uint8_t> entry) {
    std::vector<std::uint8_t> file(entry.begin(), entry.end());
    for (int i = 0; i < 300; ++i) file.insert(file.end(), {254, 0xF});
    return file;
}

void DecodeBothWays(const ShpEntryReader& reader, int number, const PictureHeader& header,
                    std::span<const std::uint8_t> codesInMemory) {
    const int width = std::clamp(header.Cols + 1, 0, kMaxSide);
    const int height = std::clamp(header.Rows + 1, 0, kMaxSide);
    IndexedSurface indexed(width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    ColourSurface colour(pixels.data(), width, height, width, TestPalette());

    const DecodeResult fromFile = reader.Decode(number, header, indexed);
    const DecodeResult inMemory = DecodePicture(header, codesInMemory, colour);
    Require(fromFile.BytesRead <= codesInMemory.size());
    Require(fromFile.BytesRead == inMemory.BytesRead && fromFile.CodesRanOut == inMemory.CodesRanOut);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::uint32_t expected =
                indexed.Painted(column, row) ? ColourSurface::PixelOf(TestPalette()[indexed.Index(column, row)]) : 0;
            Require(pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(column)] == expected);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile memory;
    const std::span<const std::uint8_t> entry(data, size);
    const InputFile file(memory.Hold(WithBytesAfter(entry)));
    const EntryPlace place{0, static_cast<std::int64_t>(size)};
    try {
        const ShpEntryReader reader(file, place, "fuzz.shp");
        for (int number = 1; number <= reader.PictureCount(); ++number) {
            const std::optional<PictureHeader> header = reader.Header(number);
            const std::int64_t offset = reader.TableEntry(number).PictureOffset;
            Require(header.has_value() == (offset >= 0 && offset + kPictureHeaderSize <= place.Size));
            if (!header) continue;
            Require(ParsePictureHeader(data + offset).RowEnd == header->RowEnd);
            // Pictures the program would not paint are decoded too: the decoder must survive any header.
            DecodeBothWays(reader, number, *header, entry.subspan(static_cast<std::size_t>(offset) + kPictureHeaderSize));
        }
    } catch (const QuilmarkError&) {
    }
    return 0;
}
