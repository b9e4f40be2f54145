#pragma once

#include <string>

#include "cli/verb.h"
#include "tools/tool_progress.h"

namespace quilmark::cli {

// The folder that holds quilmark-cli, which the tools may not work in, as the windows' program
// folder; empty when it cannot be found.
std::string ProgramFolder();

// Prints a finished run's message, its line breaks as plain line feeds; a refused, failed or
// incomplete run throws it, so that it goes to stderr and the program exits with status 1.
void FinishToolRun(const ToolReport& report, const VerbOutput& output);

}  // namespace quilmark::cli
