// The directory reader and the palette loader on any bytes taken for an archive.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "archive/archive_state.h"
#include "archive/dat_directory_reader.h"
#include "archive/dat_format.h"
#include "archive/palette.h"
#include "memory_file.h"
#include "shared/quilmark_error.h"
#include "require.h"

namespace {

using namespace quilmark;

using quilmark::fuzz::Require;

// Feeds the same bytes to DecodeDirectory in memory and to ReadDatDirectory through a file, and
// requires that both refuse them or both give equal directories. An accepted directory must keep
// its counts, offsets and names in range and encode back to the leading bytes of the input; the
// palette is then checked against the raw bytes. Only QuilmarkError counts as a refusal: any other
// exception leaves the entry point uncaught and ends the run.
void CheckDirectory(const DatDirectory& directory, std::span<const std::uint8_t> bytes) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    Require(directory.RecordCount >= 1 && directory.RecordCount <= kMaxRecordCount);
    Require(directory.Entries.size() == static_cast<std::size_t>(directory.RecordCount));
    Require(FirstDataOffset(directory.RecordCount) <= size);
    for (int i = 0; i < directory.RecordCount; ++i) {
        const DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
        Require(entry.Offset >= 0 && entry.Offset <= size);
        Require(ListText(entry).size() <= kNameFieldSize && EntryFileName(entry).size() <= kNameFieldSize);
        if (i + 1 < directory.RecordCount) Require(EntrySize(directory, i) >= 0);
    }
    const std::vector<std::uint8_t> encoded = EncodeDirectory(directory);
    Require(std::equal(encoded.begin(), encoded.end(), bytes.begin()));
}

void CheckPalette(const std::string& path, const DatDirectory& directory, std::span<const std::uint8_t> bytes) {
    const std::int32_t paletteOffset = PaletteEntryOffset(directory);
    PaletteBytes paletteBytes{};
    Palette palette{};
    LoadArchivePalette(path, paletteOffset, paletteBytes, palette);
    // Without a positive offset there is no place in the input to compare with, so the load only
    // has to return without throwing.
    if (paletteOffset <= 0) return;
    for (std::size_t i = 0; i < paletteBytes.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(paletteOffset) + i;
        // Palette bytes past the end of the input must be 0: with 1000 bytes and the palette at
        // 900, index 99 is the last one taken from the file.
        Require(paletteBytes[i] == (at < bytes.size() ? bytes[at] : 0));
    }
    Require(palette == PaletteFromBytes(paletteBytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string& path = file.Hold(bytes);
    DatDirectory decoded;
    try {
        decoded = DecodeDirectory(bytes, static_cast<std::int64_t>(size), "fuzz.dat");
    } catch (const QuilmarkError&) {
        // The file reader must refuse what the decoder refuses.
        bool refused = false;
        try {
            ReadDatDirectory(path);
        } catch (const QuilmarkError&) {
            refused = true;
        }
        Require(refused);
        return 0;
    }
    CheckDirectory(decoded, bytes);
    // Equality with the decoded directory carries the checks just made over to the file reader's
    // result.
    Require(ReadDatDirectory(path) == decoded);
    CheckPalette(path, decoded, bytes);
    return 0;
}
