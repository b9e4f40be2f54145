/*
 * Reads a text list of entry names and reports how it differs from the names in an archive's
 * directory. CompareWithList drives the work: ReadShipList splits the file into lines within fixed
 * limits, ComparisonReportLines matches the names and lays out the report in memory, and
 * ReplaceWithLines then writes it. Names are compared in the form ComparableName gives them, and
 * the report shows them in that form too.
 */
#include "reports/compare_with_list.h"

#include <new>
#include <unordered_map>

#include "reports/lines_file.h"
#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark {
namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

std::string ArchiveOnlyLine(int position, const std::string& name) {
    std::string number = std::to_string(position);
    if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
    return number + " " + name;
}

// Twenty blanks put the name under the "Shiplist" head: 6 for "Icon# ", 13 for the archive column
// and 1 that leads the head itself.
std::string ListOnlyLine(const std::string& name) { return std::string(20, ' ') + name; }

}  // namespace

std::vector<std::string> ReadShipList(const std::string& path) {
    const InputFile file(path);
    std::vector<std::string> lines;
    std::string line;
    bool lineOpen = false;      // bytes seen since the last line end
    bool afterReturn = false;   // the last byte was a carriage return, whose line feed may follow
    const auto endLine = [&] {
        if (lines.size() == static_cast<std::size_t>(kMaxShipListLines)) {
            throw QuilmarkError(ShownName(path) + ": the list has more than " + std::to_string(kMaxShipListLines) +
                                " lines, more than an archive can hold");
        }
        // A string that was moved from holds no certain value, so it is cleared before the next
        // line is gathered.
        lines.push_back(std::move(line));
        line.clear();
        lineOpen = false;
    };
    std::vector<std::uint8_t> block(kReadBlock);
    for (std::int64_t offset = 0;;) {
        const std::size_t got = file.ReadAt(offset, block);
        if (got == 0) break;
        offset += static_cast<std::int64_t>(got);
        for (std::size_t k = 0; k < got; ++k) {
            const char c = static_cast<char>(block[k]);
            // The carriage return has already ended the line, so its line feed is dropped.
            // afterReturn lives outside the block loop because the pair may be split between two
            // blocks. "A\r\nB\n\nC" gives A, B, an empty line and C.
            if (c == '\n' && afterReturn) {
                afterReturn = false;
                continue;
            }
            afterReturn = c == '\r';
            if (c == '\r' || c == '\n') {
                endLine();
            } else {
                // Tested before the byte is added: 255 bytes pass, and the 256th throws.
                if (line.size() == kMaxShipListLineBytes) {
                    throw QuilmarkError(ShownName(path) + ": line " + std::to_string(lines.size() + 1) + " is longer than " +
                                        std::to_string(kMaxShipListLineBytes) +
                                        " bytes; a list holds one entry name per line");
                }
                line += c;
                lineOpen = true;
            }
        }
    }
    if (lineOpen) endLine();
    if (lines.empty()) throw QuilmarkError(ShownName(path) + ": the list is empty; it holds no line to compare");
    return lines;
}

std::vector<std::string> ComparisonReportLines(const std::vector<std::string>& archiveLines,
                                               const std::vector<std::string>& shipList) {
    std::vector<std::string> A;
    std::vector<std::string> S;
    for (const std::string& line : archiveLines) A.push_back(ComparableName(line));
    for (const std::string& line : shipList) S.push_back(ComparableName(line));
    // Both lists need a last element: archiveNames would otherwise become -1, and S.back() must
    // not be called on an empty vector.
    if (A.empty()) A.emplace_back();
    if (S.empty()) S.emplace_back();

    const int recordCount = static_cast<int>(archiveLines.size());  // N, the EndRecord included
    const int shipListLast = static_cast<int>(S.size()) - 1;
    // The EndRecord's line is no name; nor is the empty line that ends a saved list.
    const int archiveNames = static_cast<int>(A.size()) - 1;
    // ONE, TWO and a final empty line have shipListLast 2 and so 2 names; ONE and TWO without it
    // have shipListLast 1 and also 2 names.
    const int listNames = S.back().empty() ? shipListLast : shipListLast + 1;

    std::vector<std::string> report;
    if (recordCount != shipListLast + 1) {
        report.push_back("Different number of Icons:");
        report.emplace_back();
        report.push_back("# in Panzer2.dat=" + SignPadded(recordCount) + ", # in Shiplist=" +
                         SignPadded(shipListLast + 1));
        report.emplace_back();
    }
    report.push_back("The following differences was found between your Panzer2.dat and the shiplist");
    report.emplace_back();
    report.push_back(std::string(6, ' ') + "Present in   " + " Present in   ");
    report.push_back(std::string("Icon# ") + "Panzer2.dat  " + " Shiplist     ");

    // Names are matched one for one whatever their order; what is left on either side is
    // reported, the two sides merged by name, so that sorted lists read in name order.
    std::vector<int> archiveOnly;
    std::vector<int> listOnly;
    std::unordered_map<std::string, int> unmatched;
    for (int j = 0; j < listNames; ++j) ++unmatched[S[j]];
    for (int i = 0; i < archiveNames; ++i) {
        // The map counts how many list lines of each name are still free. With X twice in the
        // archive and once in the list, the first X uses up the count and the second is left over.
        if (unmatched[A[i]] > 0) --unmatched[A[i]];
        else archiveOnly.push_back(i);
    }
    // Counts left from the first pass would match names in the second that the archive does not
    // hold.
    unmatched.clear();
    for (int i = 0; i < archiveNames; ++i) ++unmatched[A[i]];
    for (int j = 0; j < listNames; ++j) {
        if (unmatched[S[j]] > 0) --unmatched[S[j]];
        else listOnly.push_back(j);
    }
    std::size_t a = 0;
    std::size_t s = 0;
    while (a < archiveOnly.size() || s < listOnly.size()) {
        // A name can be left over on one side only, so the two heads are never equal. Once one
        // side has run out, the rest of the other follows in its own order.
        if (s == listOnly.size() || (a < archiveOnly.size() && A[archiveOnly[a]] < S[listOnly[s]])) {
            report.push_back(ArchiveOnlyLine(archiveOnly[a], A[archiveOnly[a]]));
            ++a;
        } else {
            report.push_back(ListOnlyLine(S[listOnly[s]]));
            ++s;
        }
    }
    return report;
}

std::string ComparisonReportPath() { return WithTrailingSeparator(HomeFolder()) + kComparisonReportName; }

void CompareWithList(const DatDirectory& directory, const std::string& listPath, const std::string& reportPath) {
    try {
        // The list is read and the report built before the report file is touched, so a failure in
        // either leaves an older report alone.
        const std::vector<std::string> shipList = ReadShipList(listPath);
        ReplaceWithLines(reportPath, ComparisonReportLines(ListTexts(directory), shipList));
    } catch (const std::bad_alloc&) {
        throw QuilmarkError(ShownName(listPath) + ": not enough memory to compare the archive with this list; " +
                            ShownName(reportPath) + " was not written");
    }
}

}  // namespace quilmark
