#include "tools/replacing_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/interrupt_cleanup.h"
#include "tools/temporary_files.h"

namespace quilmark {
namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr std::int64_t kWritebackStep = std::int64_t{4} << 20;
// Kernel copies go in steps of this, so that writeback as you go follows them.
constexpr std::int64_t kKernelCopyStep = std::int64_t{8} << 20;
constexpr std::int64_t kPage = 4096;
constexpr std::int64_t kCacheBlock = 64 * 1024;
constexpr std::int64_t kReadStep = std::int64_t{1} << 20;

std::atomic<bool> unnamedAllowed{true};

// An unnamed file is only of use when it can be given a name later, which goes through /proc.
bool UnnamedFilesUsable() {
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted && unnamedAllowed.load();
}

// What open(O_TMPFILE) gives on kernels and file systems that have no unnamed files.
bool UnnamedFilesRefused(int errorNumber) {
    return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

bool FolderClosedToUs(int errorNumber) { return errorNumber == EACCES || errorNumber == EPERM; }

std::atomic<bool> linkFromDescriptorRefused{false};

// Gives the unnamed file open at descriptor the name path: 0, or the error number. The link is
// made from the descriptor itself where the kernel lets the file's opener do so (Linux 6.10 on),
// which spares a walk through /proc; else through /proc.
int LinkUnnamedFile(int descriptor, const std::string& path) {
    const bool tryDescriptor = !linkFromDescriptorRefused.load(std::memory_order_relaxed);
    if (tryDescriptor) {
        if (::linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno == EEXIST) return EEXIST;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
    if (tryDescriptor) linkFromDescriptorRefused.store(true, std::memory_order_relaxed);
    return 0;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void UseUnnamedTemporaryFiles(bool use) { unnamedAllowed.store(use); }

namespace {

// UnreplaceableThing() for what lstat() gave.
std::string UnreplaceableThing(const std::string& path, struct stat info) {
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (!S_ISLNK(info.st_mode)) return "a FIFO, device or socket";
    // A link is replaced, not followed; but /dev/stdout and its kind stand for no file to replace,
    // whatever the stream they lead to is at the moment.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        return "a link to a device or stream";
    }
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return {};
    if (target.is_relative()) target = std::filesystem::absolute(path, error).parent_path() / target;
    const std::string resolved = target.lexically_normal().string();
    if (resolved.starts_with("/proc/") || resolved.starts_with("/dev/")) return "a link to a device or stream";
    return {};
}

}  // namespace

std::string UnreplaceableThing(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? UnreplaceableThing(path, info) : std::string();
}

ReplacingFile::ReplacingFile(std::string path, ReplaceMode mode, std::size_t bufferSize)
    : path_(std::move(path)), folder_(FolderOf(path_)), mode_(mode),
      buffer_(bufferSize > 0 ? std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize) : nullptr),
      bufferSize_(bufferSize) {
    struct stat existing {};
    const bool exists = ::lstat(path_.c_str(), &existing) == 0;
    if (const std::string what = exists ? UnreplaceableThing(path_, existing) : ""; !what.empty()) {
        throw QuilmarkError(ShownName(path_) + ": cannot replace: it is " + what);
    }
    if (exists && mode_ == ReplaceMode::NewFileOnly) {
        throw QuilmarkError(ShownName(path_) + ": exists already, and is left as it is");
    }

    RemoveStaleTemporaryFilesOnce(folder_);
    int error = EOPNOTSUPP;
    if (UnnamedFilesUsable()) {
        descriptor_ = ::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        error = errno;
    }
    if (descriptor_ < 0 && UnnamedFilesRefused(error)) {
        kind_ = Kind::Named;
        do {
            writingPath_ = NewTemporaryPath(folder_);
            pendingSlot_ = RegisterPendingFile(writingPath_, PendingKind::Temporary);
            descriptor_ = ::open(writingPath_.c_str(), kCreateFlags, 0666);
            error = errno;
            if (descriptor_ < 0) Unregister();
        } while (descriptor_ < 0 && error == EEXIST);
    }
    if (descriptor_ < 0) {
        if (mode_ == ReplaceMode::InPlaceWhenFolderIsClosed && FolderClosedToUs(error) && exists &&
            S_ISREG(existing.st_mode)) {
            OpenInPlace(error);
            return;
        }
        const std::string message =
            ShownName(path_) + ": cannot create a temporary file beside it: " + SystemErrorText(error);
        if (FolderClosedToUs(error)) throw FolderClosedError(message);
        throw QuilmarkError(message);
    }
    if (exists && S_ISREG(existing.st_mode)) ::fchmod(descriptor_, existing.st_mode & 07777);
}

void ReplacingFile::OpenInPlace(int temporaryError) {
    // Non-blocking, so that a FIFO put there meanwhile cannot hang the run; the check below refuses it.
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    // Rewriting a file of several names would change them all, where replacing changes only this one.
    if (descriptor_ < 0 || ::fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
        throw FolderClosedError(ShownName(path_) + ": cannot create a temporary file beside it: " +
                                SystemErrorText(temporaryError));
    }
    kind_ = Kind::InPlace;
    writingPath_ = path_;
    pendingSlot_ = RegisterPendingFile(path_, PendingKind::RewrittenInPlace);
}

ReplacingFile::~ReplacingFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!committed_ && kind_ == Kind::Named) ::unlink(writingPath_.c_str());
    Unregister();
}

void ReplacingFile::Unregister() {
    ForgetPendingFile(pendingSlot_);
    pendingSlot_ = -1;
}

void ReplacingFile::Fail(const std::string& what, int errorNumber) {
    const char* damage = kind_ == Kind::InPlace ? "; it was being rewritten in place and is now incomplete" : "";
    throw QuilmarkError(ShownName(path_) + ": " + what + ": " + SystemErrorText(errorNumber) + damage);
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
    WriteOut(std::span<const std::uint8_t>(buffer_.get(), count));
}

void ReplacingFile::Write(std::span<const std::uint8_t> bytes) {
    if (descriptor_ < 0) throw QuilmarkError(ShownName(path_) + ": write error: the file is closed");
    if (bytes.size() > bufferSize_ - buffered_) Flush();
    if (bytes.size() >= bufferSize_) {
        WriteOut(bytes);
        return;
    }
    std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
}

void ReplacingFile::Write(std::string_view bytes) {
    Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void ReplacingFile::WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes) {
    if (descriptor_ < 0) throw QuilmarkError(ShownName(path_) + ": write error: the file is closed");
    Flush();
    if (offset < 0 || offset > written_ - static_cast<std::int64_t>(bytes.size())) {
        throw QuilmarkError(ShownName(path_) + ": write error: bytes to be written over lie beyond what was written");
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail("write error", errno);
        }
        done += static_cast<std::size_t>(put);
    }
}

std::int64_t ReplacingFile::AppendRange(const InputFile& source, std::int64_t offset, std::int64_t count) {
    if (descriptor_ < 0) throw QuilmarkError(ShownName(path_) + ": write error: the file is closed");
    Flush();
    // The kernel copies whole pages, and file systems share blocks, only where the range lies in
    // the source as it is to lie in this file, page for page. Elsewhere the kernel splits every
    // page in two, which copies slower than reading and writing, and shares nothing anyway.
    if ((offset - written_) % kPage != 0) return AppendByReading(source, offset, count);
    std::int64_t done = 0;
    // File systems share blocks, and the page cache copies fastest, only from boundary to boundary
    // of their blocks (up to 64 KiB). An archive's entries lie off those boundaries; when both
    // sides are off by the same amount, the head up to the next boundary goes through reads and
    // writes, and the rest by whole blocks.
    const std::int64_t off = offset % kCacheBlock;
    if (!kernelCopyRefused_ && off != 0 && off == written_ % kCacheBlock && count > 2 * kCacheBlock) {
        done = AppendByReading(source, offset, kCacheBlock - off);
        if (done < kCacheBlock - off) return done;
    }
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
            Fail("write error while copying from " + ShownName(source.Path()), errno);
        }
        if (copied == 0) return done;
        done += copied;
        Written(copied);
    }
    return done + AppendByReading(source, offset + done, count - done);
}

std::int64_t ReplacingFile::AppendByReading(const InputFile& source, std::int64_t offset, std::int64_t count) {
    if (count <= 0) return 0;
    const auto size = static_cast<std::size_t>(std::min(count, kReadStep));
    const auto block = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    std::int64_t done = 0;
    while (done < count) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(count - done, static_cast<std::int64_t>(size)));
        const std::size_t got = source.ReadAt(offset + done, std::span(block.get(), wanted));
        if (got == 0) break;
        WriteOut(std::span<const std::uint8_t>(block.get(), got));
        done += static_cast<std::int64_t>(got);
    }
    return done;
}

// A name that nothing has yet takes the complete file at once: one link, no temporary name and no
// rename. Any other outcome (the name is taken, even by a link) goes the way of a replacement.
bool ReplacingFile::LinkUnnamedFileInPlace() { return LinkUnnamedFile(descriptor_, path_) == 0; }

// Only now does the complete file get a name: a run killed before this leaves nothing behind.
void ReplacingFile::NameUnnamedFile() {
    while (true) {
        writingPath_ = NewTemporaryPath(folder_);
        // Registered first, so that no moment passes in which the name exists unregistered.
        pendingSlot_ = RegisterPendingFile(writingPath_, PendingKind::Temporary);
        const int error = LinkUnnamedFile(descriptor_, writingPath_);
        if (error == 0) break;
        Unregister();
        if (error != EEXIST) Fail("cannot give the new file a name", error);
    }
    kind_ = Kind::Named;
}

void ReplacingFile::PutInPlace() {
    if (kind_ == Kind::InPlace) return;
    if (mode_ != ReplaceMode::NewFileOnly) {
        if (::rename(writingPath_.c_str(), path_.c_str()) != 0) Fail("cannot replace", errno);
        return;
    }
    if (::renameat2(AT_FDCWD, writingPath_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0) return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without that kind of rename: a hard link refuses an existing name as well.
        if (::link(writingPath_.c_str(), path_.c_str()) == 0) {
            ::unlink(writingPath_.c_str());
            return;
        }
        error = errno;
    }
    if (error == EEXIST) throw QuilmarkError(ShownName(path_) + ": exists already, and is left as it is");
    Fail("cannot put the new file in place", error);
}

void ReplacingFile::Commit(bool syncToDisk) {
    if (committed_) return;
    if (descriptor_ < 0) throw QuilmarkError(ShownName(path_) + ": write error: the file is closed");
    Flush();
    if (kind_ == Kind::InPlace && ::ftruncate(descriptor_, written_) != 0) Fail("write error", errno);
    if (syncToDisk && ::fsync(descriptor_) != 0) Fail("write error", errno);
    const bool placed = kind_ == Kind::Unnamed && LinkUnnamedFileInPlace();
    if (kind_ == Kind::Unnamed && !placed) NameUnnamedFile();
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) {
        const int error = errno;
        if (placed) ::unlink(path_.c_str());  // the name was free before: it is again
        Fail("write error", error);
    }
    if (!placed) PutInPlace();
    committed_ = true;
    Unregister();
    if (syncToDisk) {
        // Makes the new name durable too; the data already is, so a failure here changes nothing.
        const int folderDescriptor =
            ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderDescriptor >= 0) {
            ::fsync(folderDescriptor);
            ::close(folderDescriptor);
        }
    }
}

}  // namespace quilmark
