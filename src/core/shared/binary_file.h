#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct stat;  // <sys/stat.h>

namespace quilmark {

// Which file a name or an open file is, whatever it is called: its device and inode.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity in what stat() or lstat() gave.
FileIdentity IdentityOf(const struct ::stat& info);
// The identity of what stands at path: of a link itself unless followLinks; nothing when there is
// nothing there (or it cannot be looked at).
std::optional<FileIdentity> IdentityOfPath(const std::string& path, bool followLinks);

// What tells one state of a file from another: a file replaced under its name (another identity)
// or written anew (another size or modification time) has another stamp.
struct FileStamp {
    FileIdentity Identity;
    std::int64_t Size = 0;
    std::int64_t ModifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// A file opened for positioned binary reading. Closed when the object goes. Every failure throws
// QuilmarkError with a message that names the file. Only a regular file is opened: anything else
// (a FIFO, a device, a folder) is refused with "<path> is not a file", without waiting on it.
class InputFile {
public:
    explicit InputFile(std::string path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& Path() const { return path_; }
    // The length when the file was opened.
    std::int64_t Size() const { return size_; }
    // The length now, for a file that may change while it is read.
    std::int64_t CurrentSize() const;
    // The open file's stamp now.
    FileStamp Stamp() const;
    // For kernel-side copies out of the file.
    int Descriptor() const { return descriptor_; }
    FileIdentity Identity() const { return identity_; }

    // Reads up to buffer.size() bytes at offset; fewer only where the file ends. Offsets at or past
    // the end read nothing.
    std::size_t ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const;

    // Reads exactly buffer.size() bytes at offset or throws, naming what was being read (as
    // messages show it: names in it escaped).
    void ReadExactlyAt(std::int64_t offset, std::span<std::uint8_t> buffer, const std::string& what) const;

    std::vector<std::uint8_t> ReadRange(std::int64_t offset, std::size_t count) const;

private:
    std::string path_;
    int descriptor_ = -1;
    std::int64_t size_ = 0;
    FileIdentity identity_;
};

// Text of errno, for messages.
std::string SystemErrorText(int errorNumber);

}  // namespace quilmark
