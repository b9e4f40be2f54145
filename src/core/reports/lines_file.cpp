/*
 * Joins the lines into one text in memory, then writes it through a temporary file that Commit
 * puts in place.
 */
#include "reports/lines_file.h"

#include "tools/replacing_file.h"

namespace quilmark {

void ReplaceWithLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    ReplacingFile file(path, ReplaceMode::ThroughTemporary);
    file.Write(text);
    file.Commit(true);
}

}  // namespace quilmark
