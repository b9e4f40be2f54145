#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quilmark::testing {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + name
    std::string File(std::string_view name) const;
    std::string Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::string path_;
};

std::vector<std::uint8_t> ReadAll(const std::string& path);

// The names in a folder, sorted by their bytes.
std::vector<std::string> FolderNames(const std::string& folder);

// Bytes from a text, for fixtures written as string literals.
std::vector<std::uint8_t> Bytes(std::string_view text);

// Little-endian builders for hand-made fixtures.
void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value);
void AppendInt16(std::vector<std::uint8_t>& bytes, std::int16_t value);

}  // namespace quilmark::testing
