/*
 * Runs the export of one entry behind a progress window and turns its outcome into a report.
 * ExportSpriteEntry does the work and calls back with the number of the picture in hand, upon
 * which the bars and the text are set and repainted. Exceptions and pictures left unwritten both
 * end in a Failed report.
 */
#include "convert/export_one_entry.h"

#include <exception>
#include <new>

#include "convert/export_names.h"
#include "shared/file_system.h"
#include "shared/number_forms.h"
#include "shared/shown_text.h"

namespace quilmark {

namespace {

std::string WithNotes(std::string message, const SpriteExportResult& result) {
    for (const PictureNote& note : result.Notes) message += "\n" + note.Text;
    return message;
}

}  // namespace

ToolReport ExportEntryWithProgress(const InputFile& archive, const SpritePalette& palette, const SpriteExportJob& job,
                                   ProgressWindow& progress) {
    // Declared outside the try, so that it lives until the function returns, on the failed paths
    // as well.
    ToolProgress run(progress, kPictureExportCaption, "Quilmark - ");
    const std::string folder = WithTrailingSeparator(job.Folder);
    SpriteExportResult result;
    try {
        result = ExportSpriteEntry(archive, palette, job, [&](int number, int count) {
            progress.SetBarRange(ProgressBarId::TotalFiles, 0, count);
            // The picture in hand is not done yet: at picture 3 of 10 the bar stands at 2. It
            // reaches 10 after the export.
            progress.SetBarValue(ProgressBarId::TotalFiles, number - 1);
            progress.SetBarRange(ProgressBarId::CurrentFile, 0, 1);
            progress.SetBarValue(ProgressBarId::CurrentFile, 1);
            progress.SetMessage(job.Description + "\r\nPicture " + std::to_string(number) + " of " +
                                std::to_string(count) + ": " + ShownName(folder + PictureFileName(job.Stem, number)));
            progress.RepaintNow();
        });
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, because the text of a bad_alloc would
        // not name the entry.
        return {ToolOutcome::Failed, job.Description + ": not enough memory to export it"};
    } catch (const std::exception& error) {
        return {ToolOutcome::Failed, error.what()};
    }
    progress.SetBarValue(ProgressBarId::TotalFiles, result.PictureCount);
    progress.RepaintNow();
    if (result.Failures() > 0) return {ToolOutcome::Failed, WithNotes(PicturesNotWrittenMessage(job.Description, result), result)};
    return {ToolOutcome::Finished,
            WithNotes(job.Description + ": " + CountOf(result.FilesWritten, "picture", "pictures") + " exported into " +
                          ShownName(job.Folder) + ", with the manifest " + ShownName(ManifestFileName(job.Stem)),
                      result)};
}

}  // namespace quilmark
