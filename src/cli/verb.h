#pragma once

#include <functional>
#include <iosfwd>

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
// Run throws QuilmarkError on a failure; main reports it and exits with status 1.
struct Verb {
    CLI::App* Command = nullptr;
    std::function<void(const VerbOutput&)> Run;
};

// Each verb's file defines one of these: it adds the verb's subcommand and arguments to the program.
using VerbSetup = Verb(CLI::App& program);

// Every message on stderr starts with this.
inline constexpr const char* kMessagePrefix = "quilmark-cli: ";

}  // namespace quilmark::cli
