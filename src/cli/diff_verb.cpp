/*
 * Offers the comparison of two archives as a subcommand whose exit status tells the outcome.
 * RunDiff prints the findings as text or JSON and leaves its verdict in the shared options, where
 * the verb's ExitStatus callback picks it up afterwards.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "cli/json_output.h"
#include "cli/printed_text.h"
#include "cli/progress_line.h"
#include "cli/verb.h"
#include "reports/archive_diff.h"
#include "reports/archive_diff_forms.h"

namespace quilmark::cli {

namespace {

// As diff(1): no differences, differences, trouble.
constexpr int kNoDifferences = 0;
constexpr int kDifferences = 1;
constexpr int kTrouble = 2;

struct DiffOptions {
    std::string ArchiveA;
    std::string ArchiveB;
    bool Json = false;
    // Not set by an argument: RunDiff stores its result here, which is why it takes the options by
    // non-const reference.
    bool Differences = false;
};

void SetupDiff(CLI::App& command, DiffOptions& options) {
    command.add_option("ARCHIVE_A", options.ArchiveA, "The first DAT archive (A)")->required();
    command.add_option("ARCHIVE_B", options.ArchiveB, "The second DAT archive (B)")->required();
    command.add_flag("--json", options.Json, "The findings as one JSON document instead of lines of text");
}

void RunDiff(DiffOptions& options, const VerbOutput& output) {
    ProgressLine progress;
    const ArchiveDiff diff = DiffArchives(options.ArchiveA, options.ArchiveB, progress);
    // Stored before either form is printed, so the early return for JSON gives the same exit
    // status as text.
    options.Differences = diff.HasDifferences();
    if (options.Json) {
        PrintJsonDocument(output.Out, DiffJson(diff));
        return;
    }
    for (const std::string& line : DiffTextLines(diff)) PrintLine(output.Out, line);
}

}  // namespace

Verb SetupDiffVerb(CLI::App& program) {
    auto options = std::make_shared<DiffOptions>();
    CLI::App* command = program.add_subcommand(
        "diff",
        "Lists the entries only in ARCHIVE_A, only in ARCHIVE_B, and in both with other bytes, with the pictures and "
        "colours that differ; exit status 0 when there are no differences, 1 when there are, 2 on trouble");
    SetupDiff(*command, *options);
    Verb verb{command, [options](const VerbOutput& output) { RunDiff(*options, output); }};
    // A callable rather than a number, since the answer exists only after the run; asked earlier,
    // it would give 0.
    verb.ExitStatus = [options] { return options->Differences ? kDifferences : kNoDifferences; };
    // Keeps a failure apart from status 1, which a calling script reads as "differences found".
    verb.FailureStatus = kTrouble;
    return verb;
}

}  // namespace quilmark::cli
