/*
 * Offers the writing of a demo archive as a subcommand. The callback returned by SetupDemoVerb
 * shares the options that parsing fills, makes the folder and prints the path of the archive
 * written into it.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "cli/output_folder.h"
#include "cli/printed_text.h"
#include "cli/verb.h"
#include "shared/shown_text.h"
#include "tools/demo_archive.h"

namespace quilmark::cli {

namespace {

struct DemoOptions {
    std::string Folder;
};

void SetupDemo(CLI::App& command, DemoOptions& options) {
    command.add_option("DIR", options.Folder, "The folder PANZER2.DAT is written to; made when missing")->required();
}

void RunDemo(const DemoOptions& options, const VerbOutput& output) {
    // Comes first because the archive is written inside this folder; an exception here means that
    // no archive is attempted.
    MakeOutputFolder(options.Folder);
    PrintLine(output.Out, ShownName(WriteDemoArchive(options.Folder)));
}

}  // namespace

Verb SetupDemoVerb(CLI::App& program) {
    auto options = std::make_shared<DemoOptions>();
    CLI::App* command = program.add_subcommand(
        "demo",
        "Writes DIR/PANZER2.DAT, a demo archive of sprites, palettes, text and other entries; an existing "
        "DIR/PANZER2.DAT is left as it is, and the run fails");
    SetupDemo(*command, *options);
    return {command, [options](const VerbOutput& output) { RunDemo(*options, output); }};
}

}  // namespace quilmark::cli
