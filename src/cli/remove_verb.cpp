/*
 * Declares the remove subcommand and runs it: each ENTRY is resolved to a directory index, and
 * RemoveEntries then gets the whole list at once. The options are shared between the parser, which
 * fills them, and the Run function, which reads them later.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "archive/dat_directory_reader.h"
#include "cli/entry_argument.h"
#include "cli/printed_text.h"
#include "cli/progress_line.h"
#include "cli/verb.h"
#include "tools/remove_entries.h"

namespace quilmark::cli {

namespace {

struct RemoveOptions {
    std::string Archive;
    std::vector<std::string> Entries;
};

void SetupRemove(CLI::App& command, RemoveOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive, written anew in place")->required();
    command.add_option("ENTRY", options.Entries, "The entries to drop: each a name, or #N for directory index N")
        ->required();
}

void RunRemove(const RemoveOptions& options, const VerbOutput& output) {
    // Read once and used for both lookup and removal, so the indices refer to the same directory
    // that RemoveEntries receives.
    const DatDirectory directory = ReadDatDirectory(options.Archive);
    std::vector<int> indices;
    // Indices keep the order typed, and an entry given twice appears twice in the list.
    for (const std::string& entry : options.Entries) indices.push_back(FindEntry(directory, entry, options.Archive));
    ProgressLine progress;
    PrintLine(output.Out, RemoveEntries(options.Archive, directory, indices, progress).Message);
}

}  // namespace

Verb SetupRemoveVerb(CLI::App& program) {
    auto options = std::make_shared<RemoveOptions>();
    CLI::App* command = program.add_subcommand("remove", "Drops each ENTRY from ARCHIVE; the others keep their bytes and order");
    SetupRemove(*command, *options);
    return {command, [options](const VerbOutput& output) { RunRemove(*options, output); }};
}

}  // namespace quilmark::cli
