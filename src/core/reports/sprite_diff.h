#pragma once

#include <cstdint>
#include <string>

#include "reports/archive_diff.h"

namespace quilmark {

class InputFile;

// A sprite entry on one side of a comparison: where it lies in its archive, and how messages
// name it.
struct SpriteSide {
    const InputFile& Archive;
    std::int64_t Offset = 0;
    std::int64_t Size = 0;
    std::string Name;
};

// The pictures of two sprite entries compared by number: those only one side has, and per picture
// the header fields and the decoded pixels that differ. Two encodings of the same picture count as
// equal and are named as such.
SpriteChanges CompareSprites(const SpriteSide& a, const SpriteSide& b);

}  // namespace quilmark
