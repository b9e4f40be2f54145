#pragma once

#include <functional>
#include <iosfwd>
#include <utility>

namespace CLI {
class App;
}

namespace quilmark::cli {

// Where a verb writes: its results to Out, notes about single pictures or files to Err.
struct VerbOutput {
    std::ostream& Out;
    std::ostream& Err;
};

// The subcommand a verb declared and what runs it once the command line has been parsed.
// Run throws QuilmarkError on a failure; main reports it and exits with FailureStatus.
struct Verb {
    Verb(CLI::App* command, std::function<void(const VerbOutput&)> run) : Command(command), Run(std::move(run)) {}

    CLI::App* Command = nullptr;
    std::function<void(const VerbOutput&)> Run;
    // For a verb whose exit status says more than success: asked once Run has returned.
    std::function<int()> ExitStatus;
    // The exit status when Run throws, or the output cannot be written.
    int FailureStatus = 1;
};

// Each verb's file defines one of these: it adds the verb's subcommand and arguments to the program.
using VerbSetup = Verb(CLI::App& program);

// Every message on stderr starts with this.
inline constexpr const char* kMessagePrefix = "quilmark-cli: ";

}  // namespace quilmark::cli
