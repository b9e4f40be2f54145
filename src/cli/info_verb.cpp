/*
 * Offers a table of a sprite entry's picture headers as a subcommand. RunInfo opens the archive
 * once, finds the entry through its directory and asks a ShpEntryReader for each picture's header.
 * Both output forms take the picture's state from JudgementOf, which also accepts a missing
 * header.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "archive/dat_directory_reader.h"
#include "cli/entry_argument.h"
#include "cli/json_output.h"
#include "cli/verb.h"
#include "convert/sprite_manifest.h"
#include "shared/binary_file.h"
#include "sprite/shp_entry_reader.h"

namespace quilmark::cli {

namespace {

struct InfoOptions {
    std::string Archive;
    std::string Entry;
    bool Json = false;
};

void SetupInfo(CLI::App& command, InfoOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive")->required();
    command.add_option("ENTRY", options.Entry, "The sprite entry: its name, or #N for directory index N")->required();
    command.add_flag("--json", options.Json,
                     "One JSON array of objects with number, rows, cols, col_start, row_start, col_end, row_end "
                     "(the keys of the manifest) and state");
}

// The picture as the manifest names its fields; a header outside the entry has none.
nlohmann::ordered_json PictureJson(int number, const std::optional<PictureHeader>& header) {
    namespace key = manifest_key;
    // The nested braces make an object with one pair, not an array. The ordered type keeps keys in
    // the order they are added, so the lines below fix the order in the output.
    nlohmann::ordered_json picture = {{key::kNumber, number}};
    if (header) {
        picture[key::kRows] = header->Rows;
        picture[key::kCols] = header->Cols;
        picture[key::kColStart] = header->ColStart;
        picture[key::kRowStart] = header->RowStart;
        picture[key::kColEnd] = header->ColEnd;
        picture[key::kRowEnd] = header->RowEnd;
    }
    // Set outside the condition, so a picture without a header still has its number and a state.
    picture[key::kState] = JudgementName(JudgementOf(header));
    return picture;
}

// Per picture: number, Cols, Rows, ColStart, ColEnd, RowStart, RowEnd and its state, tab-separated.
// A picture whose header lies outside the entry has no values to show; "-" stands for each.
void RunInfo(const InfoOptions& options, const VerbOutput& output) {
    // The same open file serves the directory and the sprite reader. It is declared before the
    // reader and therefore destroyed after it.
    const InputFile archive(options.Archive);
    const DatDirectory directory = ReadDatDirectory(archive);
    const ChosenEntry entry = ChooseEntry(options.Archive, directory, options.Entry);
    const ShpEntryReader reader(archive, entry.Place, entry.Description);
    if (options.Json) {
        // Collected first and printed at the end, so an exception while reading a header leaves no
        // half-written array on the output. The text form below prints as it goes.
        std::vector<nlohmann::ordered_json> pictures;
        // Picture numbers start at 1, and the last one is PictureCount itself.
        for (int number = 1; number <= reader.PictureCount(); ++number) {
            pictures.push_back(PictureJson(number, reader.Header(number)));
        }
        PrintJsonArray(output.Out, pictures);
        return;
    }
    for (int number = 1; number <= reader.PictureCount(); ++number) {
        output.Out << number;
        const std::optional<PictureHeader> header = reader.Header(number);
        if (header) {
            // The order differs from the JSON form: Cols comes before Rows, and each end follows
            // its start.
            output.Out << '\t' << header->Cols << '\t' << header->Rows << '\t' << header->ColStart << '\t'
                       << header->ColEnd << '\t' << header->RowStart << '\t' << header->RowEnd;
        } else {
            // Six dashes for the six values, so a row has eight columns with or without a header
            // and the state stays in the last one.
            output.Out << "\t-\t-\t-\t-\t-\t-";
        }
        output.Out << '\t' << JudgementName(JudgementOf(header)) << '\n';
    }
}

}  // namespace

Verb SetupInfoVerb(CLI::App& program) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = program.add_subcommand(
        "info",
        "One line per picture of a sprite entry: number, Cols, Rows, ColStart, ColEnd, RowStart, RowEnd "
        "and ok, empty, format-errors or invalid-position");
    SetupInfo(*command, *options);
    return {command, [options](const VerbOutput& output) { RunInfo(*options, output); }};
}

}  // namespace quilmark::cli
