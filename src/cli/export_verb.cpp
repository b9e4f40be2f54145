/*
 * Offers the export of one sprite entry's pictures as a subcommand. RunExport opens the archive,
 * resolves the ENTRY argument to an index, builds a job from it and lets ExportSpriteEntry work
 * through the pictures while a callback reports progress. Notes on single pictures are printed at
 * the end, and failures among them become one exception.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "archive/archive_state.h"
#include "cli/entry_argument.h"
#include "cli/output_folder.h"
#include "cli/printed_text.h"
#include "cli/progress_line.h"
#include "cli/verb.h"
#include "convert/sprite_export.h"
#include "shared/binary_file.h"
#include "shared/quilmark_error.h"

namespace quilmark::cli {

namespace {

struct ExportOptions {
    std::string Archive;
    std::string Entry;
    std::string OutDir;
    bool Rgba = false;
};

void SetupExport(CLI::App& command, ExportOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive")->required();
    command.add_option("ENTRY", options.Entry, "The sprite entry: its name, or #N for directory index N")->required();
    command.add_option("OUTDIR", options.OutDir, "The folder the PNG files go to; made when missing")->required();
    command.add_flag("--rgba", options.Rgba, "RGBA PNG files, unpainted pixels (0,0,0,0), instead of indexed ones");
}

void RunExport(const ExportOptions& options, const VerbOutput& output) {
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, options.Archive);
    const InputFile file(options.Archive);
    const int entry = FindEntry(archive.DatDirectory, options.Entry, options.Archive);
    // Comes after FindEntry, which throws for an unknown entry, so a mistyped name does not leave
    // an empty folder behind.
    MakeOutputFolder(options.OutDir);
    SpriteExportJob job = ExportJobOf(archive, entry, options.OutDir);
    // ExportJobOf is not given this choice, so it is set on the finished job before the export
    // starts.
    job.Rgba = options.Rgba;
    ProgressLine progress;
    // The callback supplies the progress text: number 3 with count 12 shows "Exporting picture 3
    // of 12".
    const SpriteExportResult result =
        ExportSpriteEntry(file, PaletteOf(archive), job, [&](int number, int count) {
            progress.SetMessage("Exporting picture " + std::to_string(number) + " of " + std::to_string(count));
            progress.RepaintNow();
        });
    // The progress line lives until the end of the function, so it is hidden by hand before the
    // notes are printed.
    progress.Hide();
    for (const PictureNote& note : result.Notes) PrintNote(output.Err, note.Text);
    if (result.Failures() > 0) throw QuilmarkError(PicturesNotWrittenMessage(job.Description, result));
}

}  // namespace

Verb SetupExportVerb(CLI::App& program) {
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = program.add_subcommand(
        "export",
        "Every picture of a sprite entry as an indexed PNG file <stem>_<NNNN>.png in OUTDIR (all 256 palette colours, "
        "unpainted pixels in the entry's transparent index), and the manifest <stem>.json that import reads");
    SetupExport(*command, *options);
    return {command, [options](const VerbOutput& output) { RunExport(*options, output); }};
}

}  // namespace quilmark::cli
