/*
 * Builds an archive from the files of a folder in two passes and words the report about it.
 * RunBuild checks the folder and turns the outcome into a ToolReport. BuildDat plans the directory
 * from names and listed sizes, writes it, then copies the files in behind it through FileStream
 * and ChunkedCopy. The files list ties the passes together: it gives the directory's order, the
 * copy order and the sizes the copies are checked against, so it must not change once planning has
 * begun.
 */
#include "tools/build_dat.h"

#include <algorithm>

#include "archive/dat_format.h"
#include "archive/dat_writer.h"
#include "shared/binary_file.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/chunked_copy.h"
#include "tools/folder_files.h"
#include "tools/listed_file.h"
#include "tools/named_list.h"
#include "tools/replacing_file.h"
#include "tools/temporary_files.h"
#include "tools/work_folder.h"

namespace quilmark {
namespace {

constexpr int kTotalBarEvery = 96;  // the total bar moves when its counter passes this
constexpr std::size_t kBlock = std::size_t{1} << 20;

// One listed file, read from its start in large blocks.
class FileStream final : public ByteSource {
public:
    FileStream(const InputFile& file, std::vector<std::uint8_t>& buffer) : file_(file), buffer_(buffer) {}

    std::span<const std::uint8_t> NextBytes(std::size_t maxBytes) override {
        // The span points into the shared buffer, so the next call overwrites it. A read of 0
        // bytes gives an empty span, which ChunkedCopy takes as the end of the source.
        const std::size_t got = file_.ReadAt(position_, std::span(buffer_.data(), std::min(maxBytes, buffer_.size())));
        position_ += static_cast<std::int64_t>(got);
        return {buffer_.data(), got};
    }

private:
    const InputFile& file_;
    std::vector<std::uint8_t>& buffer_;
    std::int64_t position_ = 0;
};

std::string FileProgressText(const std::string& path, int index, int total) {
    return "Current File : " + ShownName(path) + "\r\nCurrent File Number: " + SignPadded(index) +
           "\r\nTotal Number of Files: " + SignPadded(total);
}

// The name the new archive gets: the older archive's spelling where the folder holds one in
// another letter case only, since that is the name the game's folder already uses.
std::string ArchiveFileName(const std::vector<FolderFile>& files, const std::string& newDatName) {
    std::string name = newDatName;
    for (const FolderFile& file : files) {
        // An exact match wins even when another spelling was noted first. Without one, the first
        // spelling found stays: with panzer2.dat listed before Panzer2.dat, a build of PANZER2.DAT
        // is written as panzer2.dat.
        if (file.Name == newDatName) return newDatName;
        if (name == newDatName && IsOlderArchiveName(file.Name, newDatName)) name = file.Name;
    }
    return name;
}

}  // namespace

std::string ArchivableName(const std::string& fileName, const std::string& shownFile) {
    const std::optional<std::string> latin1 = FileNameAsLatin1(fileName);
    if (!latin1) throw QuilmarkError(shownFile + ": the name holds a character that an archive cannot store (Latin-1 only)");
    return *latin1;
}

bool IsOlderArchiveName(const std::string& fileName, const std::string& newDatName) {
    // A name beyond Latin-1 counts as no match rather than an error, so it stays in BuildDat's
    // list, where ArchivableName throws for it.
    const std::optional<std::string> latin1 = FileNameAsLatin1(fileName);
    return latin1 && Latin1UpperText(*latin1) == Latin1UpperText(newDatName);
}

BuildResult BuildDat(const std::string& workFolder, const std::string& newDatName, ProgressWindow& progress) {
    ToolProgress run(progress, "Quilmark - Make new " + newDatName, "Quilmark ");
    progress.RepaintNow();

    // Has to come before the listing, or leftovers of killed runs could be listed as files to
    // pack.
    RemoveStaleTemporaryFiles(workFolder);
    FolderListing listing = ListFolderFiles(workFolder);
    std::vector<FolderFile>& files = listing.Files;
    // The older spelling can only be found while that archive is still in the list, so this goes
    // before the erase.
    const std::string archiveName = ArchiveFileName(files, newDatName);
    std::erase_if(files, [&](const FolderFile& file) { return IsOlderArchiveName(file.Name, newDatName); });
    progress.SetMessage("Calculation internal offsets for the files in " + newDatName);
    progress.RepaintNow();

    // First pass: names and lengths only; nothing is written until all of them fit.
    std::vector<PlannedFile> planned;
    planned.reserve(files.size());
    // planned keeps the order of files, because the index in a PlanError is used to look up the
    // name in files.
    for (const FolderFile& file : files) {
        planned.push_back({ArchivableName(file.Name, ShownName(workFolder + file.Name)), file.Size});
    }
    DatDirectory directory;
    try {
        directory = PlanDirectory(planned);
    } catch (const PlanError& error) {
        throw QuilmarkError(ShownName(workFolder + files[error.FileIndex()].Name) + ": " + error.Problem());
    }

    progress.RepaintNow();
    const std::string archivePath = workFolder + archiveName;
    ReplacingFile archive(archivePath, ReplaceMode::ThroughTemporary, kBlock);
    archive.StartWritebackAsYouGo();
    // The offsets are fixed from here on. Each file must now add exactly its listed size, in the
    // order of files, or the entries after it would point at the wrong bytes.
    archive.Write(EncodeDirectory(directory));

    const int fileCount = static_cast<int>(files.size());
    progress.SetBarRange(ProgressBarId::TotalFiles, 0, fileCount + 1);
    std::int16_t totalBarCounter = 0;
    std::vector<std::uint8_t> buffer(kBlock);
    for (int i = 0; i < fileCount; ++i) {
        // The counter is raised before the test, so the bar first moves on the 97th file, where i
        // is 96, and next where i is 193.
        if (++totalBarCounter > kTotalBarEvery) {
            progress.SetBarValue(ProgressBarId::TotalFiles, i);
            totalBarCounter = 0;
        }
        const FolderFile& file = files[static_cast<std::size_t>(i)];
        std::int16_t smallStepCounter = 0;
        progress.SetBarRange(ProgressBarId::CurrentFile, 0, static_cast<int>(file.Size));
        const std::string path = workFolder + file.Name;
        const InputFile input(path);
        progress.SetMessage(FileProgressText(path, i, fileCount));
        progress.RepaintNow();
        FileStream stream(input, buffer);
        const std::int64_t copied = ChunkedCopy(stream, archive, file.Size, smallStepCounter, progress);
        // The directory already written rests on the listed size, so a mismatch must throw here,
        // before Commit can put the archive in place.
        RequireListedSize(input, file.Size, copied, archivePath);
    }
    archive.Commit(true);
    // back() needs at least one entry even when no file was listed; its Offset is reported as the
    // archive's length.
    return {archivePath, archiveName, fileCount, directory.Entries.back().Offset, std::move(listing.LeftOut)};
}

std::string BuildFinishedMessage(const std::string& workFolder, const std::string& newDatName,
                                 const std::string& archiveName, const std::vector<LeftOutFile>& notPacked) {
    const std::string fileName = archiveName.empty() ? newDatName : archiveName;
    std::string message = "Your new " + newDatName + " has been created and saved in:" + ShownName(workFolder + fileName);
    if (fileName != newDatName) {
        message += "\r\n\r\nIt replaced the older " + ShownName(fileName) +
                   " of that folder and keeps its spelling of the name.";
    }
    std::vector<std::string> lines;
    for (const LeftOutFile& file : notPacked) lines.push_back("\"" + ShownName(file.Name) + "\": " + file.Reason);
    const auto count = static_cast<std::int64_t>(notPacked.size());
    AppendNamedList(message, CountOf(count, "file was", "files were") + " not packed:", lines);
    return message;
}

ToolReport RunBuild(const std::string& folderText, const std::string& newDatName, const std::string& appFolder,
                    ProgressWindow& progress, const std::vector<std::string>& volumeRoots) {
    const std::string workFolder = WorkFolderFromText(folderText);
    // This check must come first, since BuildDat starts by removing temporary files from the
    // folder.
    if (CheckWorkFolder(workFolder, appFolder, volumeRoots) == WorkFolderVerdict::Refused) {
        return {ToolOutcome::Refused, BuildFolderRefusedMessage(workFolder)};
    }
    // Only a QuilmarkError becomes a Failed report; other exceptions, such as std::bad_alloc, pass
    // on to the caller.
    try {
        const BuildResult result = BuildDat(workFolder, newDatName, progress);
        return {ToolOutcome::Finished,
                BuildFinishedMessage(workFolder, newDatName, result.ArchiveName, result.NotPacked),
                static_cast<int>(result.NotPacked.size())};
    } catch (const QuilmarkError& error) {
        return {ToolOutcome::Failed, error.what()};
    }
}

}  // namespace quilmark
