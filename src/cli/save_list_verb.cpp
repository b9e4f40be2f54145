/*
 * Declares the save-list subcommand, which reads an archive's directory, saves its entry list to a
 * file and prints a message naming that file. The options outlive the setup through the shared_ptr
 * held by Run.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "archive/dat_directory_reader.h"
#include "cli/printed_text.h"
#include "cli/verb.h"
#include "reports/file_list_report.h"

namespace quilmark::cli {

namespace {

struct SaveListOptions {
    std::string Archive;
    // Stays in force when FILE is left out, as that argument is not required.
    std::string ListFile = kFileListName;
};

void SetupSaveList(CLI::App& command, SaveListOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive")->required();
    // capture_default_str takes the value ListFile holds at this moment for the help text, so the
    // default must be set before this call.
    command.add_option("FILE", options.ListFile, "The list file to write")->capture_default_str();
}

void RunSaveList(const SaveListOptions& options, const VerbOutput& output) {
    SaveFileList(ReadDatDirectory(options.Archive), options.ListFile);
    PrintLine(output.Out, FileListSavedMessage(options.ListFile));
}

}  // namespace

Verb SetupSaveListVerb(CLI::App& program) {
    auto options = std::make_shared<SaveListOptions>();
    CLI::App* command = program.add_subcommand(
        "save-list", "Writes the entry list of ARCHIVE, one name per line, the last line empty");
    SetupSaveList(*command, *options);
    return {command, [options](const VerbOutput& output) { RunSaveList(*options, output); }};
}

}  // namespace quilmark::cli
