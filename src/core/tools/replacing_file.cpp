#include "tools/replacing_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/binary_file.h"
#include "shared/quilmark_error.h"

namespace quilmark {
namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr std::int64_t kWritebackStep = std::int64_t{4} << 20;
constexpr std::int64_t kKernelCopyStep = std::int64_t{1} << 30;
constexpr std::int64_t kReadStep = std::int64_t{1} << 20;

std::atomic<unsigned> temporaryNumber{0};

// A new hidden file beside the target; its name starts with "." so that folder listings for
// building leave it out.
int CreateTemporary(const std::string& folder, std::string& temporaryPath) {
    while (true) {
        temporaryPath = folder + ".quilmark-" + std::to_string(::getpid()) + "-" +
                        std::to_string(temporaryNumber.fetch_add(1)) + ".tmp";
        const int descriptor = ::open(temporaryPath.c_str(), kCreateFlags, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

ReplacingFile::ReplacingFile(std::string path, ReplaceMode mode, std::size_t bufferSize)
    : path_(std::move(path)), buffer_(bufferSize) {
    if (mode == ReplaceMode::InPlaceWhenNew) {
        descriptor_ = ::open(path_.c_str(), kCreateFlags, 0666);
        if (descriptor_ >= 0) {
            writingPath_ = path_;
            return;
        }
        if (errno != EEXIST) throw QuilmarkError(path_ + ": cannot create: " + SystemErrorText(errno));
    }
    struct stat existing {};
    const bool exists = ::lstat(path_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) throw QuilmarkError(path_ + ": cannot replace: it is a folder");

    throughTemporary_ = true;
    descriptor_ = CreateTemporary(FolderOf(path_), writingPath_);
    if (descriptor_ < 0) {
        throw QuilmarkError(path_ + ": cannot create a temporary file beside it: " + SystemErrorText(errno));
    }
    if (exists && S_ISREG(existing.st_mode)) ::fchmod(descriptor_, existing.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!committed_ && !writingPath_.empty()) ::unlink(writingPath_.c_str());
}

void ReplacingFile::Fail(const std::string& what, int errorNumber) {
    throw QuilmarkError(path_ + ": " + what + ": " + SystemErrorText(errorNumber));
}

void ReplacingFile::WriteOut(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail("write error", errno);
        }
        done += static_cast<std::size_t>(put);
    }
    Written(static_cast<std::int64_t>(bytes.size()));
}

void ReplacingFile::Written(std::int64_t count) {
    written_ += count;
    if (writebackAsYouGo_ && written_ - handedToDevice_ >= kWritebackStep) {
        // Only starts the writing; errors, if any, come with the flush in Commit().
        ::sync_file_range(descriptor_, handedToDevice_, written_ - handedToDevice_, SYNC_FILE_RANGE_WRITE);
        handedToDevice_ = written_;
    }
}

void ReplacingFile::Flush() {
    if (buffered_ == 0) return;
    const std::size_t count = buffered_;
    buffered_ = 0;
    WriteOut(std::span<const std::uint8_t>(buffer_.data(), count));
}

void ReplacingFile::Write(std::span<const std::uint8_t> bytes) {
    if (descriptor_ < 0) throw QuilmarkError(path_ + ": write error: the file is closed");
    if (bytes.size() > buffer_.size() - buffered_) Flush();
    if (bytes.size() >= buffer_.size()) {
        WriteOut(bytes);
        return;
    }
    std::memcpy(buffer_.data() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
}

void ReplacingFile::Write(std::string_view bytes) {
    Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::int64_t ReplacingFile::AppendRange(const InputFile& source, std::int64_t offset, std::int64_t count) {
    if (descriptor_ < 0) throw QuilmarkError(path_ + ": write error: the file is closed");
    Flush();
    std::int64_t done = 0;
    while (done < count && !kernelCopyRefused_) {
        loff_t from = offset + done;
        const auto step = static_cast<std::size_t>(std::min<std::int64_t>(count - done, kKernelCopyStep));
        const ssize_t copied = ::copy_file_range(source.Descriptor(), &from, descriptor_, nullptr, step, 0);
        if (copied < 0) {
            if (errno == EINTR) continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM) {
                kernelCopyRefused_ = true;
                break;
            }
            Fail("write error while copying from " + source.Path(), errno);
        }
        if (copied == 0) return done;
        done += copied;
        Written(copied);
    }
    return done + AppendByReading(source, offset + done, count - done);
}

std::int64_t ReplacingFile::AppendByReading(const InputFile& source, std::int64_t offset, std::int64_t count) {
    if (count <= 0) return 0;
    std::vector<std::uint8_t> block(kReadStep);
    std::int64_t done = 0;
    while (done < count) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(count - done, kReadStep));
        const std::size_t got = source.ReadAt(offset + done, std::span(block.data(), wanted));
        if (got == 0) break;
        WriteOut(std::span<const std::uint8_t>(block.data(), got));
        done += static_cast<std::int64_t>(got);
    }
    return done;
}

void ReplacingFile::Commit(bool syncToDisk) {
    if (committed_) return;
    if (descriptor_ < 0) throw QuilmarkError(path_ + ": write error: the file is closed");
    Flush();
    if (syncToDisk && ::fsync(descriptor_) != 0) Fail("write error", errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) Fail("write error", errno);
    if (throughTemporary_ && ::rename(writingPath_.c_str(), path_.c_str()) != 0) Fail("cannot replace", errno);
    committed_ = true;
    if (syncToDisk) {
        // Makes the new name durable too; the data already is, so a failure here changes nothing.
        const std::string folder = FolderOf(path_).empty() ? "." : FolderOf(path_);
        const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderDescriptor >= 0) {
            ::fsync(folderDescriptor);
            ::close(folderDescriptor);
        }
    }
}

}  // namespace quilmark
