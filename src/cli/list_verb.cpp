/*
 * Offers the listing of an archive's entries as a subcommand. RunList walks the directory once and
 * either prints a line per entry at once or collects objects for a JSON array printed after the
 * loop.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <vector>

#include "archive/dat_directory_reader.h"
#include "cli/json_output.h"
#include "cli/verb.h"
#include "shared/latin1_text.h"
#include "shared/shown_text.h"

namespace quilmark::cli {

namespace {

struct ListOptions {
    std::string Archive;
    bool Json = false;
};

void SetupList(CLI::App& command, ListOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive")->required();
    command.add_flag("--json", options.Json, "One JSON array of objects with index, offset, size and name");
}

// index, Offset, size and list text of every record but the EndRecord, tab-separated.
void RunList(const ListOptions& options, const VerbOutput& output) {
    const DatDirectory directory = ReadDatDirectory(options.Archive);
    std::vector<nlohmann::ordered_json> entries;
    // Stops one short of the count: three records give the indexes 0 and 1, and a lone EndRecord
    // gives none.
    for (int i = 0; i + 1 < directory.RecordCount; ++i) {
        const DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
        const std::string name = Latin1ToUtf8(ListText(entry));
        if (options.Json) {
            // Takes the plain UTF-8 name, since escaping is left to PrintJsonArray; the text form
            // escapes through ShownName instead.
            entries.push_back({{"index", i}, {"offset", entry.Offset}, {"size", EntrySize(directory, i)}, {"name", name}});
        } else {
            output.Out << i << '\t' << entry.Offset << '\t' << EntrySize(directory, i) << '\t' << ShownName(name) << '\n';
        }
    }
    // Outside the loop, so an archive without entries still yields a valid, empty array.
    if (options.Json) PrintJsonArray(output.Out, entries);
}

}  // namespace

Verb SetupListVerb(CLI::App& program) {
    auto options = std::make_shared<ListOptions>();
    CLI::App* command =
        program.add_subcommand("list", "One line per entry: index, offset, size and name, separated by tabs");
    SetupList(*command, *options);
    return {command, [options](const VerbOutput& output) { RunList(*options, output); }};
}

}  // namespace quilmark::cli
