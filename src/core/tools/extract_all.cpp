/*
 * Writes the entries of an archive out as separate files in one folder and words the report of the
 * run. RunExtraction checks the folder, calls ExtractAll and turns a QuilmarkError into a failed
 * report. ExtractAll walks the directory once while a single ArchiveStream moves forward through
 * the archive beside it. The two stay in step only because the bytes of each entry are either
 * copied or skipped before the next entry begins. Whether a name is fit, and whether its target
 * may be replaced, is settled before an output file is opened.
 */
#include "tools/extract_all.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

#include "archive/dat_directory_reader.h"
#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/chunked_copy.h"
#include "tools/named_list.h"
#include "tools/replacing_file.h"
#include "tools/temporary_files.h"
#include "tools/work_folder.h"

namespace quilmark {
namespace {

constexpr int kTotalBarEvery = 48;  // the total bar moves when its counter passes this
constexpr std::size_t kReadBlock = std::size_t{1} << 20;

// The archive from the first entry on, strictly in order, read in large blocks.
class ArchiveStream final : public ByteSource {
public:
    // Keeps a reference to the archive, which must outlive the stream. position_ is where the next
    // block will be read, not the next byte to be given out.
    ArchiveStream(const InputFile& archive, std::int64_t start) : archive_(archive), position_(start), buffer_(kReadBlock) {}

    std::span<const std::uint8_t> NextBytes(std::size_t maxBytes) override {
        // The block is refilled only when it is used up, so a call may give less than was asked:
        // with 10 bytes left and 100 wanted it gives 10. An empty span for a wanted count above
        // zero means that the archive gave no more bytes. The span points into buffer_, so the
        // next refill overwrites it.
        if (next_ == filled_) {
            next_ = 0;
            filled_ = archive_.ReadAt(position_, buffer_);
            position_ += static_cast<std::int64_t>(filled_);
        }
        const std::size_t count = std::min(maxBytes, filled_ - next_);
        const std::span<const std::uint8_t> bytes(buffer_.data() + next_, count);
        next_ += count;
        return bytes;
    }

    // Passes over bytes that are not written anywhere; false when the archive ends first.
    bool Skip(std::int64_t count) {
        while (count > 0) {
            // The step is capped at one block, and count goes down by what really came, since
            // NextBytes may give less. An entry of size 0 never enters the loop and counts as
            // skipped.
            const auto step = static_cast<std::size_t>(std::min<std::int64_t>(count, kReadBlock));
            const std::span<const std::uint8_t> bytes = NextBytes(step);
            if (bytes.empty()) return false;
            count -= static_cast<std::int64_t>(bytes.size());
        }
        return true;
    }

private:
    const InputFile& archive_;
    std::int64_t position_;
    std::vector<std::uint8_t> buffer_;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
};

void RequireFolder(const std::string& workFolder) {
    struct stat info {};
    // stat follows links, so a link to a folder passes as a folder.
    if (::stat(workFolder.c_str(), &info) != 0) {
        throw QuilmarkError(ShownName(workFolder) + ": cannot open the folder: " + SystemErrorText(errno));
    }
    if (!S_ISDIR(info.st_mode)) throw QuilmarkError(NotAFolderMessage(workFolder));
}

// Why the file at outputPath must not be replaced by an entry: it is the archive being read (under
// whatever name), or what no file replaces. Empty when it may be.
std::string TargetInTheWay(const std::string& outputPath, const InputFile& archive) {
    const std::optional<FileIdentity> target = IdentityOfPath(outputPath, false);
    if (!target) return {};
    // Identities are compared, so the archive is recognised even when the path reaches it by
    // another name.
    if (*target == archive.Identity()) return "that file is the archive being read";
    if (const std::string what = UnreplaceableThing(outputPath); !what.empty()) return "there is " + what + " of that name";
    return {};
}

std::string EntryProgressText(const std::string& outputPath, int number, int total) {
    return "Extracting file: " + ShownName(outputPath) + "\r\nFile number:     " + SignPadded(number) +
           "\r\nTotal number of files: " + SignPadded(total);
}

void AppendEntryList(std::string& message, const std::string& heading, const std::vector<SkippedEntry>& entries) {
    std::vector<std::string> lines;
    for (const SkippedEntry& entry : entries) {
        // Entries of RewrittenInPlace carry no Reason, and their lines end after the name.
        lines.push_back("File number: " + SignPadded(entry.Number) + " \"" + ShownName(entry.FileName) + "\"" +
                        (entry.Reason.empty() ? "" : ": " + entry.Reason));
    }
    AppendNamedList(message, heading, lines);
}

}  // namespace

// Judges the name alone, without looking at the disk; TargetInTheWay deals with what is already
// there.
std::string UnsafeFileNameReason(const std::string& fileName) {
    if (fileName.empty()) return "the name is empty";
    if (fileName == "." || fileName == "..") return "the name is \"" + fileName + "\"";
    if (fileName.find('/') != std::string::npos) return "the name holds \"/\"";
    if (fileName.find('\\') != std::string::npos) return "the name holds \"\\\"";
    return {};
}

ExtractionResult ExtractAll(const DatDirectory& directory, const std::string& datPath, const std::string& workFolder,
                            ProgressWindow& progress) {
    ToolProgress run(progress, "Quilmark - File Extraction", "Quilmark - ");
    // Both checks come before the clean-up, so a run that fails on the folder or on a changed
    // archive has deleted nothing from the folder.
    RequireFolder(workFolder);
    const InputFile archive(datPath);
    RequireUnchangedArchive(archive, directory, "extract");
    RemoveStaleTemporaryFiles(workFolder);

    // The directory holds one record more than there are entries: a RecordCount of 5 means four
    // entries, i = 0 to 3.
    const int entryCount = directory.RecordCount - 1;
    ExtractionResult result;
    // This is the one place where an entry's offset sets the reading position. Later entries are
    // reached by using up the sizes before them. Entries must not be empty here, because front()
    // needs an element.
    ArchiveStream stream(archive, directory.Entries.front().Offset);
    progress.SetBarRange(ProgressBarId::TotalFiles, 0, std::max(entryCount - 1, 0));
    std::int16_t totalBarCounter = 0;
    std::int16_t smallStepCounter = 0;

    for (int i = 0; i < entryCount; ++i) {
        // The counter reaches 49 at i = 48, where the bar moves and the count starts again from 0;
        // the next move is at i = 97.
        if (++totalBarCounter > kTotalBarEvery) {
            progress.SetBarValue(ProgressBarId::TotalFiles, i);
            totalBarCounter = 0;
        }
        const DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
        const std::int64_t size = EntrySize(directory, i);
        const std::string fileName = Latin1ToUtf8(EntryFileName(entry));
        // Builds the error without throwing it, so that the copying step below can add to its
        // text.
        const auto endsInside = [&] {
            return QuilmarkError(ShownName(datPath) + ": the file ends inside entry number " + std::to_string(i + 1) +
                                 " (\"" + ShownName(fileName) + "\")");
        };
        // Notes the entry and moves the stream past its bytes. Without the move the next entry's
        // file would begin with the bytes of this one.
        const auto skip = [&](std::string reason) {
            result.Skipped.push_back({i + 1, fileName, std::move(reason)});
            if (!stream.Skip(size)) throw endsInside();
        };

        const std::string outputPath = workFolder + fileName;
        std::string reason = UnsafeFileNameReason(fileName);
        // The disk is consulted only for a name that passed the first test; the first reason found
        // is the one reported.
        if (reason.empty()) reason = TargetInTheWay(outputPath, archive);
        if (!reason.empty()) {
            skip(std::move(reason));
            continue;
        }
        // An optional lets the file be opened inside the try and still be used after it. It is
        // destroyed at the end of each round, and also when an error leaves the loop.
        std::optional<ReplacingFile> output;
        try {
            output.emplace(outputPath, ReplaceMode::InPlaceWhenFolderIsClosed);
        } catch (const FolderClosedError&) {
            // lstat looks at the name itself, so even a link that leads nowhere counts as a file
            // that is there.
            struct stat info {};
            skip(::lstat(outputPath.c_str(), &info) == 0
                     ? "the folder takes no new file, and the file there cannot be rewritten in place"
                     : "the folder takes no new file");
            continue;
        }
        if (output->RewritesInPlace()) result.RewrittenInPlace.push_back({i + 1, fileName, {}});
        progress.SetMessage(EntryProgressText(outputPath, i + 1, entryCount));
        progress.RepaintNow();
        progress.SetBarRange(ProgressBarId::CurrentFile, 0, static_cast<int>(size));
        // A smaller count means that the archive ended early. A file rewritten in place has
        // already lost its old content by then, so the message has to say that it is incomplete.
        if (ChunkedCopy(stream, *output, size, smallStepCounter, progress) != size) {
            if (!output->RewritesInPlace()) throw endsInside();
            throw QuilmarkError(std::string(endsInside().what()) + "; " + ShownName(outputPath) +
                                " was being rewritten in place and is now incomplete");
        }
        // Reached only after all bytes of the entry were copied, and the file is counted only once
        // Commit has returned without throwing.
        output->Commit(false);
        ++result.FilesWritten;
    }
    return result;
}

std::string ExtractionFinishedMessage(const std::string& datPath, const std::string& workFolder,
                                      const ExtractionResult& result) {
    std::string message = "All files from " + ShownName(datPath) + " has been extracted into: " + ShownName(workFolder);
    const auto skipped = static_cast<std::int64_t>(result.Skipped.size());
    // The heading is built even when nothing was skipped; AppendNamedList then adds nothing, so a
    // run without special cases reports only the first sentence.
    AppendEntryList(message, CountOf(skipped, "entry was", "entries were") + " not written:", result.Skipped);
    const auto inPlace = static_cast<std::int64_t>(result.RewrittenInPlace.size());
    AppendEntryList(message,
                    CountOf(inPlace, "file was", "files were") +
                        " rewritten in place, because the folder takes no new file beside " +
                        (inPlace == 1 ? "it:" : "them:"),
                    result.RewrittenInPlace);
    return message;
}

ToolReport RunExtraction(const ArchiveState& archive, const std::string& folderText, const std::string& appFolder,
                         ProgressWindow& progress, const std::vector<std::string>& volumeRoots) {
    const std::string workFolder = WorkFolderFromText(folderText);
    // A refused folder ends the run here, before the progress window or the archive is touched.
    if (CheckWorkFolder(workFolder, appFolder, volumeRoots) == WorkFolderVerdict::Refused) {
        return {ToolOutcome::Refused, ExtractionFolderRefusedMessage(workFolder)};
    }
    try {
        // Only QuilmarkError becomes a report; an exception of another type goes on to the caller.
        // The number of skipped entries travels with the finished report.
        const ExtractionResult result = ExtractAll(archive.DatDirectory, archive.DatPath, workFolder, progress);
        return {ToolOutcome::Finished, ExtractionFinishedMessage(archive.DatPath, workFolder, result),
                static_cast<int>(result.Skipped.size())};
    } catch (const QuilmarkError& error) {
        return {ToolOutcome::Failed, error.what()};
    }
}

}  // namespace quilmark
