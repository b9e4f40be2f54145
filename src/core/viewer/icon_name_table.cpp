/*
 * Reads the icon name list into numbered slots and searches them by key. LoadIconNames goes
 * through the file in chunks, carries the state of an unfinished line from one chunk to the next,
 * and hands each finished line to StoreLine. FindIconName then scans as far as the last line
 * stored.
 */
#include "viewer/icon_name_table.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "shared/binary_file.h"
#include "shared/file_system.h"
#include "shared/latin1_text.h"

namespace quilmark {

namespace {

void StoreLine(IconNameTable& table, int lineNumber, std::string_view line) {
    // The count rises even for a line without ";", so that lookups still reach the slots after it.
    table.IconNameCount = lineNumber;
    // Only the first ";" separates: "INF; Infantry;old" gives the key "INF" and the text
    // "Infantry;old".
    const auto separator = line.find(';');
    if (separator == std::string_view::npos) return;
    IconNameSlot& slot = table.Slots[static_cast<std::size_t>(lineNumber)];
    slot.IconKey = TrimBlanks(line.substr(0, separator));
    slot.IconText = TrimBlanks(line.substr(separator + 1));
}

}  // namespace

std::string IconListPath(const std::string& appFolder) { return WithTrailingSeparator(appFolder) + kIconListFileName; }

IconNameTable LoadIconNames(const std::string& appFolder) {
    IconNameTable table;
    const std::string path = IconListPath(appFolder);
    if (!FileExists(path)) return table;

    const InputFile file(path);
    std::array<std::uint8_t, 65536> chunk{};
    std::string line;
    int lineNumber = 0;
    bool lineStarted = false;
    bool lineTooLong = false;
    bool afterCarriageReturn = false;  // a line feed right after it belongs to that line end
    std::int64_t offset = 0;
    while (lineNumber < kIconNameSlots) {
        const std::size_t got = file.ReadAt(offset, chunk);
        if (got == 0) break;
        offset += static_cast<std::int64_t>(got);
        for (std::size_t i = 0; i < got && lineNumber < kIconNameSlots; ++i) {
            const char c = static_cast<char>(chunk[i]);
            // The flag outlives the chunk, so a carriage return at the end of one and a line feed
            // at the start of the next still make one line end.
            if (afterCarriageReturn) {
                afterCarriageReturn = false;
                if (c == '\n') continue;
            }
            if (c == '\r') {
                // A line that was too long is passed as an empty one, which has no ";" and so only
                // takes up its number.
                StoreLine(table, ++lineNumber, lineTooLong ? std::string_view() : line);
                line.clear();
                lineStarted = false;
                lineTooLong = false;
                afterCarriageReturn = true;
                continue;
            }
            lineStarted = true;
            if (lineTooLong) continue;
            // A line of exactly 4096 bytes is kept; one more byte drops it.
            if (line.size() == kMaxIconLineBytes) {
                lineTooLong = true;
                line.clear();
                continue;
            }
            line += c;
        }
    }
    // Stores a last line that has no carriage return. A file that ends with a line end adds no
    // extra line, because lineStarted is false by then.
    if (lineStarted && lineNumber < kIconNameSlots) {
        StoreLine(table, ++lineNumber, lineTooLong ? std::string_view() : line);
    }
    return table;
}

std::optional<int> FindIconName(const IconNameTable& table, std::string_view stem) {
    const std::string wanted = ComparableName(stem);
    // Capped at the last slot, so that a larger IconNameCount cannot lead past the vector.
    const int last = std::min(table.IconNameCount, static_cast<int>(table.Slots.size()) - 1);
    for (int slot = 1; slot <= last; ++slot) {
        if (ComparableName(table.Slots[static_cast<std::size_t>(slot)].IconKey) == wanted) return slot;
    }
    return std::nullopt;
}

}  // namespace quilmark
