/*
 * Offers the extraction of all entries as a subcommand. The callback reads the archive's
 * directory, makes the target folder if the work folder rule allows it, and passes the
 * extraction's result to FinishToolRun.
 */
#include <CLI/CLI.hpp>

#include <memory>

#include "archive/archive_state.h"
#include "archive/dat_directory_reader.h"
#include "cli/output_folder.h"
#include "cli/progress_line.h"
#include "cli/tool_report.h"
#include "cli/verb.h"
#include "tools/extract_all.h"
#include "tools/work_folder.h"

namespace quilmark::cli {

namespace {

struct ExtractOptions {
    std::string Archive;
    std::string Folder;
};

void SetupExtract(CLI::App& command, ExtractOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive")->required();
    command.add_option("DIR", options.Folder, "The folder the entries are written to; made when missing")->required();
}

void RunExtract(const ExtractOptions& options, const VerbOutput& output) {
    ArchiveState archive;
    // Only the directory and the path are filled in; unlike the export verbs, this one neither
    // loads a palette nor calls OpenArchive.
    archive.DatDirectory = ReadDatDirectory(options.Archive);
    archive.DatPath = options.Archive;
    // Kept in a variable so that the check below and the extraction judge by the same program
    // folder.
    const std::string appFolder = ProgramFolder();
    // The folder rule comes first: a refused folder is not even made.
    if (CheckWorkFolder(WorkFolderFromText(options.Folder), appFolder) == WorkFolderVerdict::Allowed) {
        MakeOutputFolder(options.Folder);
    }
    ProgressLine progress;
    // Also called for a refused folder: the check above only decides whether the folder is made,
    // it does not end the run.
    FinishToolRun(RunExtraction(archive, options.Folder, appFolder, progress), output);
}

}  // namespace

Verb SetupExtractVerb(CLI::App& program) {
    auto options = std::make_shared<ExtractOptions>();
    CLI::App* command = program.add_subcommand(
        "extract", "Writes every entry of ARCHIVE into DIR, one file per entry, named after it");
    SetupExtract(*command, *options);
    return {command, [options](const VerbOutput& output) { RunExtract(*options, output); }};
}

}  // namespace quilmark::cli
