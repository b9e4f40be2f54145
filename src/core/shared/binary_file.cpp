/*
 * Opens a regular file once and asks everything else of that descriptor, so sizes, stamps and
 * reads concern the opened file even if its name later leads to another. ReadAt does all the
 * reading, by position, so reads share no file offset. ReadExactlyAt and ReadRange build on it and
 * differ in a short read: the first throws, the second returns fewer bytes.
 */
#include "shared/binary_file.h"

#include <cerrno>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/file_system.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {

FileIdentity IdentityOf(const struct ::stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path, bool followLinks) {
    struct stat info {};
    if ((followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) return std::nullopt;
    return IdentityOf(info);
}

// The first letter is lowered because the text follows a colon in messages. The cast to unsigned
// char is needed: tolower is undefined for negative values other than EOF.
std::string SystemErrorText(int errorNumber) {
    std::string text = std::strerror(errorNumber);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

InputFile::InputFile(std::string path) : path_(std::move(path)) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever; its kind is known only
    // once it is open.
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ < 0) throw QuilmarkError(ShownName(path_) + ": cannot open: " + SystemErrorText(errno));
    // A constructor that throws gets no destructor call, so the descriptor must be closed here.
    // Callers build the message first, so errno is read before close can change it.
    const auto refuse = [this](const std::string& message) {
        ::close(descriptor_);
        throw QuilmarkError(message);
    };
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) refuse(ShownName(path_) + ": cannot read: " + SystemErrorText(errno));
    if (!S_ISREG(info.st_mode)) refuse(NotAFileMessage(path_));
    // Non-blocking mode was wanted for the opening only; the other status flags are kept.
    const int flags = ::fcntl(descriptor_, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        refuse(ShownName(path_) + ": cannot read: " + SystemErrorText(errno));
    }
    size_ = info.st_size;
    identity_ = IdentityOf(info);
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::int64_t InputFile::CurrentSize() const { return Stamp().Size; }

// Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
FileStamp InputFile::Stamp() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) throw QuilmarkError(ShownName(path_) + ": cannot read: " + SystemErrorText(errno));
    return {{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
            info.st_size,
            std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::size_t InputFile::ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) const {
    // Measured against the size at opening, so an offset past it reads nothing even if the file
    // has grown.
    if (offset < 0 || offset >= size_) return 0;
    std::size_t done = 0;
    // pread may return less than asked, so the loop goes on from done until the buffer is full or
    // the file ends. EINTR means nothing was read, and the same place is tried again.
    while (done < buffer.size()) {
        const ssize_t got = ::pread(descriptor_, buffer.data() + done, buffer.size() - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw QuilmarkError(ShownName(path_) + ": read error: " + SystemErrorText(errno));
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void InputFile::ReadExactlyAt(std::int64_t offset, std::span<std::uint8_t> buffer, const std::string& what) const {
    if (ReadAt(offset, buffer) != buffer.size()) {
        throw QuilmarkError(ShownName(path_) + ": the file ends inside " + what);
    }
}

// The full count is allocated before reading, then cut to what came: 5 bytes wanted at offset 8 of
// a 10-byte file give 2.
std::vector<std::uint8_t> InputFile::ReadRange(std::int64_t offset, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count);
    bytes.resize(ReadAt(offset, bytes));
    return bytes;
}

}  // namespace quilmark
