/*
 * Turns a decoded PNG into palette indices and a mask of painted pixels. A file whose palette
 * agrees with the matcher's keeps its indices; any other goes pixel by pixel through the
 * PaletteMatcher, looking for the exact colour first and then doing what the chosen matching asks.
 * Exact matching goes through the whole picture before it refuses it, so that the count is
 * complete. Dithering carries differences to the right and downwards, so the pixels have to be
 * visited in that order.
 */
#include "convert/png_indices.h"

#include <algorithm>
#include <array>
#include <vector>

#include "shared/quilmark_error.h"

namespace quilmark {

namespace {

// Bounds the message, and the list kept for it, when a whole picture has foreign colours.
constexpr std::size_t kMissingPixelsNamed = 5;

// Compares over the file's length, so that a shorter palette can match too, and leaves alpha out,
// which decides about painting and not about the colour.
bool SamePalette(const std::vector<PngPaletteEntry>& filePalette, const Palette& palette) {
    for (std::size_t i = 0; i < filePalette.size(); ++i) {
        const PngPaletteEntry& entry = filePalette[i];
        if (MakeColour(entry.Red, entry.Green, entry.Blue) != palette[i]) return false;
    }
    return true;
}

PngIndices ByIndex(const PngPicture& png) {
    PngIndices result;
    result.ByIndex = true;
    result.Picture = IndexedSurface(png.Width, png.Height);
    for (int row = 0; row < png.Height; ++row) {
        const std::uint8_t* from = png.Pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(png.Width);
        std::uint8_t* indices = result.Picture.IndexRow(row);
        std::uint8_t* painted = result.Picture.PaintedRow(row);
        for (int column = 0; column < png.Width; ++column) {
            // Alpha belongs to the palette entry here, so pixels of one index are painted or
            // unpainted together. The unchecked lookup relies on ReadPng having refused indices
            // beyond the palette.
            if (png.Palette[from[column]].Alpha < kPaintedAlpha) continue;
            indices[column] = from[column];
            painted[column] = 1;
        }
    }
    return result;
}

// Red, green, blue and alpha of every pixel of an indexed file, through its own palette.
std::vector<std::uint8_t> RgbaPixels(const PngPicture& png) {
    std::vector<std::uint8_t> rgba(png.Pixels.size() * 4);
    for (std::size_t i = 0; i < png.Pixels.size(); ++i) {
        const PngPaletteEntry& entry = png.Palette[png.Pixels[i]];
        rgba[4 * i] = entry.Red;
        rgba[4 * i + 1] = entry.Green;
        rgba[4 * i + 2] = entry.Blue;
        rgba[4 * i + 3] = entry.Alpha;
    }
    return rgba;
}

struct MissingColour {
    int Column = 0;
    int Row = 0;
    ColourValue Colour = 0;
};

// Here count covers all such pixels, while first holds the few to be named: of 7 pixels, five are
// named and ", ..." follows.
[[noreturn]] void RefuseMissing(const std::string& shownPath, const std::vector<MissingColour>& first,
                                std::int64_t count) {
    std::string message = shownPath + ": " + std::to_string(count) +
                          (count == 1 ? " pixel has a colour" : " pixels have colours") +
                          " that the palette does not have: ";
    for (std::size_t i = 0; i < first.size(); ++i) {
        message += (i == 0 ? "" : ", ") + std::string("(") + std::to_string(first[i].Column) + ", " +
                   std::to_string(first[i].Row) + ") #" + ColourDigits(first[i].Colour);
    }
    if (count > static_cast<std::int64_t>(first.size())) message += ", ...";
    throw QuilmarkError(message + "; nearest or dither matching takes the nearest palette colours instead");
}

// Floyd-Steinberg's differences, in sixteenths, for the row being matched and the one below it.
class DitherErrors {
public:
    // Pixel c has slot c + 1. The spare slot at either end lets Spread write past the edges
    // without a test, and Wanted does not read it.
    explicit DitherErrors(int width)
        : current_(static_cast<std::size_t>(width) + 2), next_(static_cast<std::size_t>(width) + 2) {}

    // What was gathered for the row below becomes the current row, and the used row is wiped to
    // gather anew. This has to run before each row; before the first, both are still zero.
    void NextRow() {
        std::swap(current_, next_);
        std::fill(next_.begin(), next_.end(), Rgb{});
    }
    // Pixel column's own colour with the differences that reached it.
    ColourValue Wanted(int column, ColourValue colour) const {
        const Rgb& error = current_[static_cast<std::size_t>(column) + 1];
        // The sum is divided, not each share, so that small shares are not lost to rounding.
        // Clamping keeps a channel pushed below 0 or above 255 in range.
        return MakeColour(std::clamp(RedOf(colour) + error[0] / 16, 0, 255),
                          std::clamp(GreenOf(colour) + error[1] / 16, 0, 255),
                          std::clamp(BlueOf(colour) + error[2] / 16, 0, 255));
    }
    // The shares add up to sixteen sixteenths: a red difference of 10 puts 70 to the right and 30,
    // 50 and 10 below, 160 in all. The right neighbour's red then changes by 70 / 16 = 4.
    void Spread(int column, ColourValue wanted, ColourValue taken) {
        const Rgb difference = {RedOf(wanted) - RedOf(taken), GreenOf(wanted) - GreenOf(taken),
                                BlueOf(wanted) - BlueOf(taken)};
        const auto at = static_cast<std::size_t>(column) + 1;
        for (std::size_t c = 0; c < 3; ++c) {
            current_[at + 1][c] += 7 * difference[c];
            next_[at - 1][c] += 3 * difference[c];
            next_[at][c] += 5 * difference[c];
            next_[at + 1][c] += difference[c];
        }
    }

private:
    using Rgb = std::array<int, 3>;
    std::vector<Rgb> current_;
    std::vector<Rgb> next_;
};

PngIndices ByColour(const PngPicture& png, PaletteMatcher& matcher, ColourMatching matching,
                    const std::string& shownPath) {
    // Other files hold red, green, blue and alpha already: they are read where they lie.
    const std::vector<std::uint8_t> converted = png.Indexed() ? RgbaPixels(png) : std::vector<std::uint8_t>();
    const std::uint8_t* rgba = png.Indexed() ? converted.data() : png.Pixels.data();
    PngIndices result;
    result.Picture = IndexedSurface(png.Width, png.Height);
    std::vector<MissingColour> firstMissing;
    std::int64_t missing = 0;
    DitherErrors errors(png.Width);
    for (int row = 0; row < png.Height; ++row) {
        errors.NextRow();
        const std::uint8_t* from = rgba + 4 * static_cast<std::size_t>(row) * static_cast<std::size_t>(png.Width);
        std::uint8_t* indices = result.Picture.IndexRow(row);
        std::uint8_t* painted = result.Picture.PaintedRow(row);
        for (int column = 0; column < png.Width; ++column) {
            const std::uint8_t* pixel = from + 4 * static_cast<std::size_t>(column);
            // An unpainted pixel passes nothing on: differences that reached it end here.
            if (pixel[3] < kPaintedAlpha) continue;
            painted[column] = 1;
            const ColourValue colour = MakeColour(pixel[0], pixel[1], pixel[2]);
            if (const std::optional<std::uint8_t> exact = matcher.Exact(colour)) {
                indices[column] = *exact;
                continue;
            }
            // Exact found nothing, so whichever index is taken below has another colour, even
            // where the excluded index has this one.
            ++result.ChangedPixels;
            if (matching == ColourMatching::Exact) {
                if (++missing <= static_cast<std::int64_t>(kMissingPixelsNamed)) firstMissing.push_back({column, row, colour});
            } else if (matching == ColourMatching::Nearest) {
                indices[column] = matcher.Nearest(colour);
            } else {
                const ColourValue wanted = errors.Wanted(column, colour);
                indices[column] = matcher.Nearest(wanted);
                // Measured from the wanted colour and not from the file's, so that differences
                // received from earlier pixels travel on.
                errors.Spread(column, wanted, matcher.Colours()[indices[column]]);
            }
        }
    }
    if (missing > 0) RefuseMissing(shownPath, firstMissing, missing);
    return result;
}

}  // namespace

const char* ColourMatchingName(ColourMatching matching) {
    switch (matching) {
        case ColourMatching::Exact: return "exact";
        case ColourMatching::Nearest: return "nearest";
        case ColourMatching::Dither: return "dither";
    }
    return "";
}

std::optional<ColourMatching> ColourMatchingFromName(std::string_view name) {
    // Going through ColourMatchingName keeps each name spelled in one place; a new matching has to
    // join this list as well.
    for (ColourMatching matching : {ColourMatching::Exact, ColourMatching::Nearest, ColourMatching::Dither}) {
        if (name == ColourMatchingName(matching)) return matching;
    }
    return std::nullopt;
}

PngIndices IndicesOfPng(const PngPicture& png, PaletteMatcher& matcher, ColourMatching matching,
                        const std::string& shownPath) {
    // Tried first because colours cannot tell repeated entries apart: if indices 3 and 9 had the
    // same colour and neither was excluded, ByColour would turn 9 into 3.
    if (png.Indexed() && SamePalette(png.Palette, matcher.Colours())) return ByIndex(png);
    return ByColour(png, matcher, matching, shownPath);
}

}  // namespace quilmark
