/*
 * Offers the building of a sprite entry file from a manifest as a subcommand. Parsing fills the
 * shared options and checks the mode name; the callback turns that name into a ColourMatching
 * value, runs the import and prints its report.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "cli/printed_text.h"
#include "cli/progress_line.h"
#include "cli/verb.h"
#include "convert/sprite_import.h"

namespace quilmark::cli {

namespace {

struct ImportOptions {
    std::string Manifest;
    std::string Output;
    std::string Mode = ColourMatchingName(ColourMatching::Exact);
};

void SetupImport(CLI::App& command, ImportOptions& options) {
    command.add_option("MANIFEST", options.Manifest, "The manifest that export wrote (or one written by hand)")
        ->required();
    command.add_option("OUTPUT", options.Output, "The sprite entry file to write")->required();
    // With this check "--mode nearest" passes, while a name outside the three ends the parsing
    // with an error, so RunImport is not reached.
    command
        .add_option("--mode", options.Mode,
                    "What a colour that the palette lacks becomes: exact refuses the file, nearest takes the "
                    "nearest palette colour, dither does the same with Floyd-Steinberg dithering")
        ->check(CLI::IsMember({ColourMatchingName(ColourMatching::Exact), ColourMatchingName(ColourMatching::Nearest),
                               ColourMatchingName(ColourMatching::Dither)}))
        ->capture_default_str();
}

void RunImport(const ImportOptions& options, const VerbOutput& output) {
    ProgressLine progress;
    // The mode is dereferenced without a test and relies on the check in SetupImport. A name added
    // to that list must also be known to ColourMatchingFromName.
    const ImportReport report =
        ImportSprite(options.Manifest, options.Output, *ColourMatchingFromName(options.Mode), progress);
    // Colour changes go to the error stream, so the normal output holds just the summary.
    for (const std::string& change : report.ColourChanges) PrintNote(output.Err, change);
    PrintLine(output.Out, ImportSummary(options.Output, report));
}

}  // namespace

Verb SetupImportVerb(CLI::App& program) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* command = program.add_subcommand(
        "import", "Builds a sprite entry file from a manifest and its PNG files (paths relative to the manifest)");
    SetupImport(*command, *options);
    return {command, [options](const VerbOutput& output) { RunImport(*options, output); }};
}

}  // namespace quilmark::cli
