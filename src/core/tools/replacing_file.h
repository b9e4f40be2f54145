#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/quilmark_error.h"
#include "tools/chunked_copy.h"

namespace quilmark {

enum class ReplaceMode {
    // New names too go through a temporary file, so that no name ever shows a file cut short.
    ThroughTemporary,
    // As ThroughTemporary, but when the folder takes no new file (the user may not write to it)
    // while the file at `path` is a plain file the user may write, that file is rewritten in place,
    // which is no longer whole-or-nothing; RewritesInPlace() says so.
    InPlaceWhenFolderIsClosed,
    // Only a new file: when something of that name exists, at the start or when Commit() puts the
    // file in place, it is left as it is and QuilmarkError says so.
    NewFileOnly,
};

class InputFile;

// What the constructor throws when the folder takes no new file because the user may not write to
// it (and the file is not rewritten in place): callers that write many files may pass over one.
class FolderClosedError : public QuilmarkError {
public:
    using QuilmarkError::QuilmarkError;
};

// A file written so that nothing is lost when writing fails or the program is killed: until
// Commit() the file at `path`, if there is one, keeps its content, and no partial file ever
// appears under `path`. The bytes go to an unnamed temporary file in the same folder (Linux
// O_TMPFILE), which Commit() names and renames over `path` (a link of that name is replaced, not
// followed); where the file system has no unnamed files, to a hidden named one beside it (see
// temporary_files.h). Without Commit() whatever was written is removed. A file that is replaced
// keeps its permission bits. What UnreplaceableThing() names is never replaced. Every failure
// throws QuilmarkError naming `path`.
class ReplacingFile final : public ByteSink {
public:
    ReplacingFile(std::string path, ReplaceMode mode, std::size_t bufferSize = 0);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const std::string& Path() const { return path_; }
    // The named file the bytes go to until Commit(): the temporary file, or `path` when it is
    // rewritten in place; empty while they go to an unnamed file.
    const std::string& WritingPath() const { return writingPath_; }
    // True when the folder took no temporary file and `path` is being rewritten in place.
    bool RewritesInPlace() const { return kind_ == Kind::InPlace; }

    void Write(std::span<const std::uint8_t> bytes) override;
    void Write(std::string_view bytes);

    // Writes bytes over some of those written so far, from offset on: a table at the file's start
    // whose values are known only once the rest is written. The range must lie within what was
    // written.
    void WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes);

    // Appends count bytes of source from offset on. The kernel copies them where it can
    // (copy_file_range, which lets the file system share blocks), which is where they lie in the
    // source as they are to lie here, page for page; elsewhere, and where the kernel refuses
    // (another file system, or one that cannot), they go through reads and writes. Gives the
    // number of bytes appended, fewer than count only when source ended first.
    std::int64_t AppendRange(const InputFile& source, std::int64_t offset, std::int64_t count);

    // For a large file that Commit(true) will flush: hands what has been written to the device
    // while writing goes on, so that the final flush has little left to wait for.
    void StartWritebackAsYouGo() { writebackAsYouGo_ = true; }

    // Writes what is buffered, closes the file (flushed to the device first when syncToDisk) and
    // puts it in place.
    void Commit(bool syncToDisk);

private:
    enum class Kind { Unnamed, Named, InPlace };

    void OpenInPlace(int temporaryError);
    bool LinkUnnamedFileInPlace();
    void NameUnnamedFile();
    void PutInPlace();
    void Unregister();
    void WriteOut(std::span<const std::uint8_t> bytes);
    void Written(std::int64_t count);
    std::int64_t AppendByReading(const InputFile& source, std::int64_t offset, std::int64_t count);
    void Flush();
    [[noreturn]] void Fail(const std::string& what, int errorNumber);

    std::string path_;
    std::string folder_;
    ReplaceMode mode_;
    Kind kind_ = Kind::Unnamed;
    std::string writingPath_;
    int pendingSlot_ = -1;
    int descriptor_ = -1;
    bool committed_ = false;
    std::unique_ptr<std::uint8_t[]> buffer_;  // not cleared: only what Write() put there is read
    std::size_t bufferSize_ = 0;
    std::size_t buffered_ = 0;
    bool writebackAsYouGo_ = false;
    bool kernelCopyRefused_ = false;
    std::int64_t written_ = 0;
    std::int64_t handedToDevice_ = 0;
};

// The folder part of a path, with its trailing "/"; empty for a bare name.
std::string FolderOf(const std::string& path);

// What stands at path that a file must never replace: "a folder", "a FIFO, device or socket" or
// "a link to a device or stream" (one that leads to such a thing, or into /dev or /proc), since
// renaming over /dev/null or /dev/stdout would take it away. Empty for a plain file, a link to one
// or to a folder elsewhere, a dangling link, and nothing at all.
std::string UnreplaceableThing(const std::string& path);

// Unnamed temporary files are used wherever the file system has them. Tests switch them off to
// take the way that other file systems take.
void UseUnnamedTemporaryFiles(bool use);

}  // namespace quilmark
