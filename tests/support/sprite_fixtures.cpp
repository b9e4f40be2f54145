#include "sprite_fixtures.h"

#include <stdexcept>

#include "archive/archive_state.h"

namespace quilmark::testing {

EncodedPicture SolidPicture(int width, int height, std::uint8_t index) {
    IndexedSurface surface(width, height);
    for (int row = 0; row < height; ++row) surface.HorizontalLine(0, width, row, index);
    return EncodePicture(surface);
}

std::vector<std::uint8_t> ShpEntryWithTable(std::int32_t pictureCount, const std::vector<std::int32_t>& offsets,
                                            const std::vector<std::uint8_t>& afterTable) {
    std::vector<std::uint8_t> bytes = Bytes("1.10");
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

std::string WriteAndOpenArchive(Module1& module, const ScratchFolder& folder, const std::vector<ArchiveMember>& members,
                                const std::string& fileName) {
    const std::string path = folder.Write(fileName, BuildArchiveBytes(members));
    OpenArchive(module.Archive, path);
    return path;
}

int EntryIndex(const Module1& module, const std::string& name) {
    const DatDirectory& directory = module.Archive.DatDirectory;
    for (int i = 0; i < directory.RecordCount; ++i) {
        if (ListText(directory.Entries[static_cast<std::size_t>(i)]) == name) return i;
    }
    throw std::runtime_error("no entry " + name);
}

}  // namespace quilmark::testing
