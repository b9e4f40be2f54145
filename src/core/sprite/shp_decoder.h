#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sprite/picture_surface.h"
#include "sprite/shp_format.h"

namespace quilmark {

class InputFile;

// Codes are read from a file through a buffer of this many bytes, whatever the picture's size.
inline constexpr std::size_t kReadBufferSize = 32768;
// The first read of a picture's codes takes this many bytes, each further one twice as many up to
// the buffer's size: most pictures need a few kilobytes, and their codes end long before the entry.
inline constexpr std::size_t kFirstCodeRead = 4096;

struct DecodeResult {
    std::size_t BytesRead = 0;  // code bytes taken
    bool CodesRanOut = false;   // the codes ended before the row after RowEnd was reached
};

// Paints one picture's codes (code byte meanings: 0 row end, 1 skip n, odd literal group of
// (c - 1) / 2 indices, even run of c / 2 pixels of one index) from row RowStart and column
// ColStart on. codes holds the bytes from the picture's first code byte to its entry's end;
// when they run out the picture ends with what was painted. Rows above RowEnd are never
// reached, and pixels outside the surface are dropped.
DecodeResult DecodePicture(const PictureHeader& header, std::span<const std::uint8_t> codes, PictureSurface& surface);

// Where a picture's codes lie in a file: from Start up to, not including, End.
struct CodeRange {
    std::int64_t Start = 0;
    std::int64_t End = 0;
};

// The same decoding, with the codes read from file through one buffer of kReadBufferSize bytes,
// refilled as the decoder takes them: memory does not grow with the codes' length, and a code
// group split by a refill is decoded as if the codes were in one piece. Throws QuilmarkError
// naming the file and what (e.g. the entry) when the file ends before codes.End or cannot be read.
DecodeResult DecodePicture(const PictureHeader& header, const InputFile& file, CodeRange codes, PictureSurface& surface,
                           const std::string& what);

}  // namespace quilmark
