#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/dat_writer.h"
#include "archive/entry_data.h"
#include "scratch_folder.h"
#include "module1.h"
#include "shared/binary_file.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_encoder.h"

namespace quilmark::testing {

// A picture header with these values, in the order the header stores them.
PictureHeader Header(int rows, int cols, int colStart, int rowStart, int colEnd, int rowEnd);

// The painted pixels as text, one line per row: "." unpainted, otherwise the index in hex, the
// cells separated by gap.
std::string PictureText(const IndexedSurface& surface, std::string_view gap = "");

// A picture of width x height pixels, all of one palette index.
EncodedPicture SolidPicture(int width, int height, std::uint8_t index);

// A sprite entry whose picture table holds exactly these offsets and whose pictures follow as
// given, for entries that the encoder would never write.
std::vector<std::uint8_t> ShpEntryWithTable(std::int32_t pictureCount, const std::vector<std::int32_t>& offsets,
                                            const std::vector<std::uint8_t>& afterTable = {});

// One picture's header and codes as bytes.
std::vector<std::uint8_t> PictureBytes(const EncodedPicture& picture);

// A sprite entry alone in a file, between bytes of no entry (runs of index 0xF, so that codes read
// past the entry would show), opened for the readers.
class SpriteEntryFile {
public:
    explicit SpriteEntryFile(const std::vector<std::uint8_t>& entry);
    const InputFile& File() const { return *file_; }
    const std::string& Path() const { return file_->Path(); }
    EntryPlace Place() const { return place_; }

private:
    ScratchFolder folder_;
    std::unique_ptr<InputFile> file_;
    EntryPlace place_;
};

// A palette entry's 1024 bytes whose every colour is red r, green g, blue b.
std::vector<std::uint8_t> OneColourPaletteEntry(int r, int g, int b);

// A palette entry of 256 colours that all differ, so that a pixel shows which index it has.
std::vector<std::uint8_t> DistinctPaletteEntry();

// Writes the archive into folder and opens it into module's archive state; gives its path.
std::string WriteAndOpenArchive(Module1& module, const ScratchFolder& folder, const std::vector<ArchiveMember>& members,
                                const std::string& fileName = "PANZER2.DAT");

// The directory index of the entry whose list text is name.
int EntryIndex(const Module1& module, const std::string& name);

}  // namespace quilmark::testing
