/*
 * Declares the put subcommand and runs it: the parser fills a PutOptions, the callback checks how
 * --as is combined with the files, and RunPut hands the files and the archive's directory to
 * PutFiles. The options live in a shared_ptr, because the parser writes to them long after
 * SetupPutVerb has returned.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "archive/dat_directory_reader.h"
#include "cli/printed_text.h"
#include "cli/progress_line.h"
#include "cli/verb.h"
#include "tools/put_files.h"

namespace quilmark::cli {

namespace {

struct PutOptions {
    std::string Archive;
    std::vector<std::string> Files;
    std::string As;
};

void SetupPut(CLI::App& command, PutOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive, written anew in place")->required();
    command.add_option("FILE", options.Files, "The files to put in; each replaces the entry of its name or is added")
        ->required();
    CLI::Option* as = command.add_option("--as", options.As, "The entry name to store the one FILE under");
    command.callback([&options, as] {
        // The count tells an empty --as from an absent one; both leave As empty, but only the
        // first is an error.
        if (as->count() > 0 && options.As.empty()) throw CLI::ValidationError("--as", "an entry name cannot be empty");
        if (as->count() > 0 && options.Files.size() > 1) {
            throw CLI::ValidationError("--as", "names one entry, so it is allowed with one FILE only");
        }
    });
}

void RunPut(const PutOptions& options, const VerbOutput& output) {
    std::vector<FileToPut> files;
    // Every file gets the same As, which is sound because the callback lets a given name through
    // with one file only. Without --as it is empty for all of them.
    for (const std::string& file : options.Files) files.push_back({file, options.As});
    ProgressLine progress;
    PrintLine(output.Out, PutFiles(options.Archive, ReadDatDirectory(options.Archive), files, progress).Message);
}

}  // namespace

Verb SetupPutVerb(CLI::App& program) {
    auto options = std::make_shared<PutOptions>();
    CLI::App* command = program.add_subcommand(
        "put", "Puts each FILE into ARCHIVE: it replaces the entry of the same stored name, or is added where "
               "building would place it");
    SetupPut(*command, *options);
    // Run's copy of the pointer keeps the options alive; the parser and the callback hold plain
    // references to them.
    return {command, [options](const VerbOutput& output) { RunPut(*options, output); }};
}

}  // namespace quilmark::cli
