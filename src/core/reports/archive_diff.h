#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/palette.h"
#include "shared/progress_window.h"
#include "viewer/entry_kind.h"

namespace quilmark {

// One side's entry in a comparison of two archives.
struct DiffEntry {
    int Index = 0;          // directory index
    std::string Name;       // list text, Latin-1
    std::int64_t Size = 0;
};

// A header field of a picture that differs, with its two values.
struct HeaderFieldChange {
    std::string Field;  // "Rows", "Cols", "ColStart", "RowStart", "ColEnd", "RowEnd"
    std::int64_t A = 0;
    std::int64_t B = 0;
};

// A picture of the same number in both sprite entries that differs.
struct PictureChange {
    int Number = 0;
    std::vector<HeaderFieldChange> Fields;
    std::int64_t PixelsDiffer = 0;  // painted on one side only, or painted in other indices
    bool EncodingOnly = false;      // the same header fields and pixels, other bytes
    std::string NotDecoded;         // why the pixels were not compared, when they were not
};

// What differs inside two sprite entries of the same name, picture by picture (by number).
struct SpriteChanges {
    int PicturesA = 0;
    int PicturesB = 0;
    std::vector<int> Added;    // numbers that only B has
    std::vector<int> Removed;  // numbers that only A has
    std::vector<PictureChange> Pictures;
    // Set when one side is no sprite entry that can be read; nothing else is then compared.
    std::string Unreadable;

    // Every picture decodes the same: only the entries' bytes differ.
    bool EncodingOnly() const;
};

// A palette index whose colour differs.
struct ColourChange {
    int Index = 0;
    ColourValue A = 0;
    ColourValue B = 0;
};

// An entry whose bytes differ between the two archives.
struct ChangedEntry {
    DiffEntry A;
    DiffEntry B;
    EntryKind Kind = EntryKind::Other;
    std::optional<SpriteChanges> Sprite;            // for a sprite entry
    std::optional<std::vector<ColourChange>> Colours;  // for a palette entry; empty when no colour differs
};

// The findings of comparing archive A with archive B. Entries are matched by name as the
// comparison with a list compares names (trimmed, upper case); a name that occurs more than once
// on a side is matched by its occurrence, the first with the first.
struct ArchiveDiff {
    std::string PathA;
    std::string PathB;
    std::vector<DiffEntry> OnlyInA;  // in A's directory order
    std::vector<DiffEntry> OnlyInB;  // in B's directory order
    std::vector<ChangedEntry> Changed;  // in A's directory order
    int Same = 0;                       // entries matched with the same bytes

    bool HasDifferences() const { return !OnlyInA.empty() || !OnlyInB.empty() || !Changed.empty(); }
};

// Compares the archives at pathA and pathB. Entries of the same size are compared byte by byte
// through two bounded buffers, so that archives that differ little cost about one read of each;
// sprite and palette entries that differ are then looked into. Drives the progress window and
// closes it at the end. Throws QuilmarkError naming the archive and the problem when one cannot
// be read.
ArchiveDiff DiffArchives(const std::string& pathA, const std::string& pathB, ProgressWindow& progress);

}  // namespace quilmark
