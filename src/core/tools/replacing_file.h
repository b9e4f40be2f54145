#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/chunked_copy.h"

namespace quilmark {

enum class ReplaceMode {
    // A new name is written in place; an existing one through a temporary file.
    InPlaceWhenNew,
    // Always through a temporary file, even for a new name.
    ThroughTemporary,
};

// A file written so that nothing is lost when writing fails: until Commit() the file at `path`, if
// there is one, keeps its content. The bytes go to a hidden temporary file in the same folder,
// which Commit() renames over `path` (a link of that name is replaced, not followed), or, for a new
// name in InPlaceWhenNew mode, straight to `path`. Without Commit() whatever was written is removed.
// A file that is replaced keeps its permission bits. Every failure throws QuilmarkError naming `path`.
class InputFile;

class ReplacingFile final : public ByteSink {
public:
    ReplacingFile(std::string path, ReplaceMode mode, std::size_t bufferSize = 0);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::string& Path() const { return path_; }
    // The file the bytes really go to until Commit(): `path` or the temporary file.
    const std::string& WritingPath() const { return writingPath_; }

    void Write(std::span<const std::uint8_t> bytes) override;
    void Write(std::string_view bytes);

    // Appends count bytes of source from offset on. The kernel copies them where it can
    // (copy_file_range, which lets the file system share blocks); where it refuses (another file
    // system, or one that cannot), they go through reads and writes. Gives the number of bytes
    // appended, fewer than count only when source ended first.
    std::int64_t AppendRange(const InputFile& source, std::int64_t offset, std::int64_t count);

    // For a large file that Commit(true) will flush: hands what has been written to the device
    // while writing goes on, so that the final flush has little left to wait for.
    void StartWritebackAsYouGo() { writebackAsYouGo_ = true; }

    // Writes what is buffered, closes the file (flushed to the device first when syncToDisk) and
    // puts it in place.
    void Commit(bool syncToDisk);

private:
    void WriteOut(std::span<const std::uint8_t> bytes);
    void Written(std::int64_t count);
    std::int64_t AppendByReading(const InputFile& source, std::int64_t offset, std::int64_t count);
    void Flush();
    [[noreturn]] void Fail(const std::string& what, int errorNumber);

    std::string path_;
    std::string writingPath_;
    bool throughTemporary_ = false;
    int descriptor_ = -1;
    bool committed_ = false;
    std::vector<std::uint8_t> buffer_;
    std::size_t buffered_ = 0;
    bool writebackAsYouGo_ = false;
    bool kernelCopyRefused_ = false;
    std::int64_t written_ = 0;
    std::int64_t handedToDevice_ = 0;
};

// The folder part of a path, with its trailing "/"; empty for a bare name.
std::string FolderOf(const std::string& path);

}  // namespace quilmark
