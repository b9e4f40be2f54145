/*
 * Offers the export of all sprite entries of an archive as a subcommand. The callback opens the
 * archive, makes the target folder, runs the export and then prints what it collected: notes and
 * failures to the error stream, the totals to the normal one.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "archive/archive_state.h"
#include "cli/output_folder.h"
#include "cli/printed_text.h"
#include "cli/progress_line.h"
#include "cli/verb.h"
#include "convert/export_all.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark::cli {

namespace {

struct ExportAllOptions {
    std::string Archive;
    std::string Folder;
    bool Rgba = false;
};

void SetupExportAll(CLI::App& command, ExportAllOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive")->required();
    command.add_option("DIR", options.Folder, "The folder that gets a folder per sprite entry; made when missing")
        ->required();
    command.add_flag("--rgba", options.Rgba, "RGBA PNG files, unpainted pixels (0,0,0,0), instead of indexed ones");
}

void RunExportAll(const ExportAllOptions& options, const VerbOutput& output) {
    ArchiveState archive;
    LoadBuiltinPalette(archive.Palette);
    OpenArchive(archive, options.Archive);
    // Made only after the archive has been opened, so an exception from opening leaves no new
    // folder behind.
    MakeOutputFolder(options.Folder);
    // Declared outside the block so that it outlives the progress line, which is destroyed at the
    // closing brace, before the first note is printed.
    ExportAllResult result;
    {
        ProgressLine progress;
        result = ExportAllSprites(archive, options.Folder, options.Rgba, progress);
    }
    for (const std::string& renamed : result.Renamed) PrintNote(output.Err, renamed);
    for (const std::string& note : result.Notes) PrintNote(output.Err, note);
    for (const std::string& failure : result.Failures) PrintNote(output.Err, failure);
    // Thrown after the notes, so the reasons are already on the error stream. A single failed
    // entry is enough to fail the run and to leave out the totals below.
    if (result.FailedEntries > 0) throw QuilmarkError(EntriesNotExportedMessage(options.Archive, result));
    PrintLine(output.Out, ShownName(options.Folder) + ": " +
                              CountOf(result.SpriteEntries, "sprite entry", "sprite entries") + ", " +
                              CountOf(result.FilesWritten, "PNG file", "PNG files"));
}

}  // namespace

Verb SetupExportAllVerb(CLI::App& program) {
    auto options = std::make_shared<ExportAllOptions>();
    CLI::App* command = program.add_subcommand(
        "export-all", "Every sprite entry of ARCHIVE as export writes it, each into DIR/<stem>/, on all cores");
    SetupExportAll(*command, *options);
    return {command, [options](const VerbOutput& output) { RunExportAll(*options, output); }};
}

}  // namespace quilmark::cli
