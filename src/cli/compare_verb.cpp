/*
 * Offers the comparison of an archive's directory with a saved list as a subcommand. Parsing fills
 * a shared options object, and the returned callback reads the directory, writes the report and
 * then prints the report's path.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "archive/dat_directory_reader.h"
#include "cli/printed_text.h"
#include "cli/verb.h"
#include "reports/compare_with_list.h"
#include "shared/shown_text.h"

namespace quilmark::cli {

namespace {

struct CompareOptions {
    std::string Archive;
    std::string ListFile;
    // Set before SetupCompare runs, because capture_default_str copies the value held at that
    // moment into the help text.
    std::string Report = ComparisonReportPath();
};

void SetupCompare(CLI::App& command, CompareOptions& options) {
    command.add_option("ARCHIVE", options.Archive, "The DAT archive")->required();
    command.add_option("LIST", options.ListFile, "A list file, as save-list writes it")->required();
    command.add_option("REPORT", options.Report, "The report file to write")->capture_default_str();
}

void RunCompare(const CompareOptions& options, const VerbOutput& output) {
    CompareWithList(ReadDatDirectory(options.Archive), options.ListFile, options.Report);
    // Reached only when reading and comparing did not throw, so a failed run prints no path.
    PrintLine(output.Out, ShownName(options.Report));
}

}  // namespace

Verb SetupCompareVerb(CLI::App& program) {
    auto options = std::make_shared<CompareOptions>();
    CLI::App* command = program.add_subcommand(
        "compare", "Compares the entries of ARCHIVE with LIST and writes the differences to REPORT");
    SetupCompare(*command, *options);
    return {command, [options](const VerbOutput& output) { RunCompare(*options, output); }};
}

}  // namespace quilmark::cli
