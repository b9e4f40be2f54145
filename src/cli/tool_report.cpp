/*
 * Finds the folder of the running program through /proc and turns a tool's report into a printed
 * line or an exception.
 */
#include "cli/tool_report.h"

#include <climits>
#include <ostream>
#include <unistd.h>

#include "cli/printed_text.h"
#include "shared/quilmark_error.h"

namespace quilmark::cli {

std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink adds no terminating null, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const auto slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    // A program at /tool gives "/" rather than an empty string; /opt/bin/tool gives /opt/bin.
    return slash == 0 ? "/" : program.substr(0, slash);
}

void FinishToolRun(const ToolReport& report, const VerbOutput& output) {
    if (report.Outcome != ToolOutcome::Finished || report.SkippedEntries > 0) {
        throw QuilmarkError(report.Message);
    }
    PrintLine(output.Out, report.Message);
}

}  // namespace quilmark::cli
