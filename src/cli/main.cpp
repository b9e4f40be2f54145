/*
 * Runs one subcommand per start and turns its outcome into the exit status. Each function in
 * kVerbs adds its subcommand to the parser and hands back a Verb; once the command line is parsed,
 * the Verb whose subcommand was used runs with the standard streams. Its results go to standard
 * output, errors to standard error behind the message prefix. Usage errors, failed runs and
 * finished runs each leave RunProgram by their own return.
 */
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/printed_text.h"
#include "cli/verb.h"
#include "shared/shown_text.h"
#include "tools/interrupt_cleanup.h"

namespace quilmark::cli {

// Each verb is defined in its own <verb>_verb.cpp; --help lists them in the order of kVerbs.
VerbSetup SetupListVerb;
VerbSetup SetupInfoVerb;
VerbSetup SetupExportVerb;
VerbSetup SetupExportAllVerb;
VerbSetup SetupImportVerb;
VerbSetup SetupDemoVerb;
VerbSetup SetupExtractVerb;
VerbSetup SetupBuildVerb;
VerbSetup SetupSaveListVerb;
VerbSetup SetupCompareVerb;
VerbSetup SetupPutVerb;
VerbSetup SetupRemoveVerb;
VerbSetup SetupDiffVerb;

namespace {

constexpr VerbSetup* kVerbs[] = {
    SetupListVerb,
    SetupInfoVerb,
    SetupExportVerb,
    SetupExportAllVerb,
    SetupImportVerb,
    SetupDemoVerb,
    SetupExtractVerb,
    SetupBuildVerb,
    SetupSaveListVerb,
    SetupCompareVerb,
    SetupPutVerb,
    SetupRemoveVerb,
    SetupDiffVerb,
};

// Differs from the default FailureStatus of 1, so a script can tell a mistyped command line from a
// verb that failed.
constexpr int kExitUsage = 2;

// The verb and its arguments, as typed.
std::string CommandWords(int argc, char** argv) {
    std::string words;
    // Starts at 1 to leave out the program's own name: the arguments list and a.dat give "list
    // a.dat".
    for (int i = 1; i < argc; ++i) {
        if (i > 1) words += ' ';
        words += argv[i];
    }
    return words;
}

// Ctrl-C or a kill takes no half-written file along: the temporary file being written is removed.
void CleanUpWhenInterrupted() {
    const std::string wipeProgressLine = ::isatty(STDERR_FILENO) == 1 ? "\r\x1b[K" : "";
    CleanUpOnInterrupt(wipeProgressLine + kMessagePrefix);
}

int RunProgram(int argc, char** argv) {
    CleanUpWhenInterrupted();
    CLI::App program("Lists, exports, extracts, builds and edits the game's DAT archives, and compares them with entry lists and with each other.", "quilmark-cli");
    // Parsing fails when no verb is given; the code after it relies on this, as it uses chosen
    // without a null check.
    program.require_subcommand(1);
    std::vector<Verb> verbs;
    for (VerbSetup* setup : kVerbs) verbs.push_back(setup(program));
    program.footer("ENTRY is an entry name (surrounding blanks and case do not matter) or #N for directory index N.");

    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return program.exit(error);  // --help
        PrintNote(std::cerr, std::string(error.what()) + "\nRun with --help for more information.");
        return kExitUsage;
    }

    const Verb* chosen = nullptr;
    for (const Verb& verb : verbs) {
        if (verb.Command->parsed()) chosen = &verb;
    }
    try {
        const VerbOutput output{std::cout, std::cerr};
        chosen->Run(output);
        // Output is buffered, so a full disk may show only at the flush; the stream is therefore
        // tested after it.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << kMessagePrefix << "cannot write to the standard output\n";
            return chosen->FailureStatus;
        }
    } catch (const std::bad_alloc&) {
        // Verbs name what ran out where they can; this names at least the files they were given.
        std::cout.flush();
        PrintNote(std::cerr, ShownName(CommandWords(argc, argv)) + ": not enough memory to go on");
        return chosen->FailureStatus;
    } catch (const std::exception& error) {
        // Brings out the results printed before the failure ahead of the message.
        std::cout.flush();
        PrintNote(std::cerr, error.what());
        return chosen->FailureStatus;
    }
    return chosen->ExitStatus ? chosen->ExitStatus() : 0;
}

}  // namespace
}  // namespace quilmark::cli

int main(int argc, char** argv) { return quilmark::cli::RunProgram(argc, argv); }
