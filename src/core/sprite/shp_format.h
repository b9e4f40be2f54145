#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quilmark {

// A sprite entry: an 8-byte ShpHeader, PictureCount 8-byte ShpTableEntry records, and at each
// PictureOffset (counted from the entry's first byte) a 24-byte PictureHeader and its codes.
inline constexpr int kShpHeaderSize = 8;
inline constexpr int kShpTableEntrySize = 8;
inline constexpr int kPictureHeaderSize = 24;
inline constexpr std::int32_t kMaxPictureCount = 5000;

struct ShpHeader {
    std::array<std::uint8_t, 4> Tag{};
    std::int32_t PictureCount = 0;
};

struct ShpTableEntry {
    std::int32_t PictureOffset = 0;
    std::int32_t SecondOffset = 0;
};

struct PictureHeader {
    std::int16_t Rows = 0;  // highest row index
    std::int16_t Cols = 0;  // highest column index
    std::int32_t Unused = 0;
    std::int32_t ColStart = 0;
    std::int32_t RowStart = 0;
    std::int32_t ColEnd = 0;
    std::int32_t RowEnd = 0;
};

ShpHeader ParseShpHeader(const std::uint8_t* bytes);
ShpTableEntry ParseShpTableEntry(const std::uint8_t* bytes);
PictureHeader ParsePictureHeader(const std::uint8_t* bytes);
std::array<std::uint8_t, kPictureHeaderSize> EncodePictureHeader(const PictureHeader& header);

// How a picture is judged before it is painted.
enum class PictureKind {
    WellFormed,    // both starts and both ends inside the size: painted
    Empty,         // a start outside the size: an empty box, no codes read
    FormatErrors,  // both starts inside, an end outside: reported, not shown
};
PictureKind JudgePicture(const PictureHeader& header);

// What the command line and the fuzzers call a picture's state; InvalidPosition is a picture
// whose header does not lie inside its entry.
enum class PictureJudgement { Ok, Empty, FormatErrors, InvalidPosition };
const char* JudgementName(PictureJudgement judgement);  // "ok", "empty", "format-errors", "invalid-position"
// The judgement of a picture whose header was read, or InvalidPosition when there is none.
PictureJudgement JudgementOf(const std::optional<PictureHeader>& header);

}  // namespace quilmark
