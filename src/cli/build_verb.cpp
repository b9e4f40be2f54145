/*
 * Connects the build subcommand to the archive packer. SetupBuildVerb registers the options and
 * returns a Verb whose callback runs the packer with them and passes its result to FinishToolRun.
 */
#include <CLI/CLI.hpp>

#include <memory>

#include "cli/progress_line.h"
#include "cli/tool_report.h"
#include "cli/verb.h"
#include "tools/build_dat.h"

namespace quilmark::cli {

namespace {

struct BuildOptions {
    std::string Folder;
    bool Modgen = false;
};

void SetupBuild(CLI::App& command, BuildOptions& options) {
    command.add_option("DIR", options.Folder, "The folder whose files are packed; the archive is written there")
        ->required();
    command.add_flag("--modgen", options.Modgen, "Write MODGEN.DAT instead of PANZER2.DAT");
}

void RunBuild(const BuildOptions& options, const VerbOutput& output) {
    ProgressLine progress;
    // The qualification matters: an unqualified RunBuild would find the function being defined
    // here, which hides the packer's.
    FinishToolRun(quilmark::RunBuild(options.Folder, options.Modgen ? kModgenDatName : kPanzerDatName,
                                     ProgramFolder(), progress),
                  output);
}

}  // namespace

Verb SetupBuildVerb(CLI::App& program) {
    // Shared because parsing fills the options after this function has returned; the copy in the
    // callback keeps them alive.
    auto options = std::make_shared<BuildOptions>();
    CLI::App* command = program.add_subcommand(
        "build", "Packs every file of DIR (not its sub-folders or hidden files) into DIR/PANZER2.DAT");
    SetupBuild(*command, *options);
    return {command, [options](const VerbOutput& output) { RunBuild(*options, output); }};
}

}  // namespace quilmark::cli
