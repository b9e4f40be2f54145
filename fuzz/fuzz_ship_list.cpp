// The comparison's list-file reader on any bytes: what it gives must be the file's lines as a
// plain splitter in memory finds them, and it must refuse exactly what is no list (no line, more
// than 32768 lines, a line of more than 255 bytes). The comparison report is made from them too.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "memory_file.h"
#include "reports/compare_with_list.h"
#include "shared/quilmark_error.h"
#include "require.h"

namespace {

using namespace quilmark;

using quilmark::fuzz::Require;

// Lines end at CR LF, a lone CR or a lone LF; bytes after the last end make one more line.
// Nothing when the bytes are no list.
std::optional<std::vector<std::string>> SplitLines(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            continue;
        }
        line += c;
        open = true;
    }
    if (open) lines.push_back(line);
    if (lines.empty() || lines.size() > static_cast<std::size_t>(kMaxShipListLines)) return std::nullopt;
    for (const std::string& l : lines) {
        if (l.size() > kMaxShipListLineBytes) return std::nullopt;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string& path = file.Hold(bytes);
    const std::optional<std::vector<std::string>> expected = SplitLines(bytes);
    std::vector<std::string> lines;
    try {
        lines = ReadShipList(path);
    } catch (const QuilmarkError& error) {
        Require(!expected.has_value());
        Require(std::string(error.what()).starts_with(path + ": "));
        return 0;
    }
    Require(expected.has_value() && lines == *expected);

    // Against an archive whose names are the list's first lines, reversed, and the EndRecord.
    std::vector<std::string> archiveLines(lines.rbegin() + static_cast<std::ptrdiff_t>(lines.size() / 2), lines.rend());
    archiveLines.emplace_back();
    const std::vector<std::string> report = ComparisonReportLines(archiveLines, lines);
    Require(report.size() >= 4 && report.size() <= 4 + 4 + archiveLines.size() + lines.size());
    return 0;
}
