#pragma once

#include <string>

#include "archive/entry_data.h"
#include "reports/archive_diff.h"

namespace quilmark {

class InputFile;

// A sprite entry on one side of a comparison: its archive, where it lies there, and how messages
// name it.
struct SpriteSide {
    const InputFile& Archive;
    EntryPlace Place;
    std::string Name;
};

// The pictures of two sprite entries compared by number: those only one side has, and per picture
// the header fields and the decoded pixels that differ. Two encodings of the same picture count as
// equal, and are named as such. Memory holds the two picture tables and two decoded pictures at
// most, each as the runs its codes paint (PaintedRuns).
SpriteChanges CompareSprites(const SpriteSide& a, const SpriteSide& b);

}  // namespace quilmark
