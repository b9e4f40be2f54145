/*
 * Turns the ENTRY argument of a verb into a directory index and, for ChooseEntry, into the names
 * and place that go with it. An argument of "#" and digits is resolved as a number and never falls
 * back to a name; anything else is searched for in directory order.
 */
#include "cli/entry_argument.h"

#include <algorithm>
#include <optional>

#include "shared/latin1_text.h"
#include "shared/number_forms.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"

namespace quilmark::cli {

namespace {

// Both "#" alone and "#12a" are no index and are looked up as names. An entry that is itself named
// "#12" cannot be picked by that name.
bool IsIndexArgument(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '#' &&
           std::all_of(argument.begin() + 1, argument.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits after "#", or nothing when they name a number beyond any directory.
std::optional<int> IndexOf(const std::string& argument) {
    std::int64_t value = 0;
    for (std::size_t i = 1; i < argument.size(); ++i) {
        // For "#007" the value goes 0, 0, 7. The limit is tested after each digit, so a long row
        // of digits returns early instead of overflowing.
        value = value * 10 + (argument[i] - '0');
        if (value > kMaxRecordCount) return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

int FindEntry(const DatDirectory& directory, const std::string& entryArgument, const std::string& archivePath) {
    const int entryCount = directory.RecordCount - 1;  // the EndRecord is no entry
    if (IsIndexArgument(entryArgument)) {
        const std::optional<int> index = IndexOf(entryArgument);
        if (!index || *index >= entryCount) {
            const std::string range = entryCount > 0 ? ", #0 to #" + std::to_string(entryCount - 1) : "";
            throw QuilmarkError(ShownName(archivePath) + ": there is no entry " + entryArgument + " (the archive has " +
                                CountOf(entryCount, "entry", "entries") + range + ")");
        }
        return *index;
    }
    // Directory names are Latin-1, so an argument that has no Latin-1 form can match none of them
    // and goes straight to the error.
    if (const std::optional<std::string> latin1 = Utf8ToLatin1(entryArgument)) {
        const std::string wanted = ComparableName(*latin1);
        for (int i = 0; i < entryCount; ++i) {
            const DatEntry& entry = directory.Entries[static_cast<std::size_t>(i)];
            if (ComparableName(ListText(entry)) == wanted || ComparableName(EntryFileName(entry)) == wanted) return i;
        }
    }
    throw QuilmarkError(ShownName(archivePath) + ": there is no entry named \"" + ShownName(entryArgument) + "\"");
}

ChosenEntry ChooseEntry(const std::string& archivePath, const DatDirectory& directory, const std::string& entryArgument) {
    ChosenEntry entry;
    // The index is found first, because the name and the place are both looked up with it.
    entry.Index = FindEntry(directory, entryArgument, archivePath);
    entry.Name = Latin1ToUtf8(ListText(directory.Entries[static_cast<std::size_t>(entry.Index)]));
    entry.Description = ShownName(archivePath + ": " + entry.Name);
    entry.Place = PlaceOfEntry(directory, entry.Index, archivePath);
    return entry;
}

}  // namespace quilmark::cli
