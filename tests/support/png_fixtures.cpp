/*
 * Makes PNG files in memory for tests. PngBytes has libspng encode a fixture whose image must
 * already be in the PNG's own layout; PackedRows and Widened bring plain 8-bit samples into it for
 * low depths and for 16 bits. WithClaimedSize then alters a finished file, so that its header
 * disagrees with its image while the checksum still fits. Errors from libspng become exceptions
 * through Check.
 */
#include "png_fixtures.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace quilmark::testing {

namespace {

void Check(int result) {
    if (result != SPNG_OK) throw std::runtime_error(std::string("PNG fixture: ") + spng_strerror(result));
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        // The bracket 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so
        // the polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
    // The shifts run 24, 16, 8, 0, so the highest byte comes first: 258 is stored as 0, 0, 1, 2.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

std::vector<std::uint8_t> PngBytes(const PngFixture& fixture) {
    // The deleter frees the context also when a Check below throws.
    const std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    Check(spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1));
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(fixture.Width);
    header.height = static_cast<std::uint32_t>(fixture.Height);
    header.bit_depth = static_cast<std::uint8_t>(fixture.BitDepth);
    header.color_type = static_cast<std::uint8_t>(fixture.ColourType);
    header.interlace_method = fixture.Interlaced ? 1 : 0;
    Check(spng_set_ihdr(context.get(), &header));
    if (!fixture.Palette.empty()) {
        spng_plte plte{};
        plte.n_entries = static_cast<std::uint32_t>(fixture.Palette.size());
        spng_trns trns{};
        for (std::size_t i = 0; i < fixture.Palette.size(); ++i) {
            const PngPaletteEntry& entry = fixture.Palette[i];
            plte.entries[i] = {entry.Red, entry.Green, entry.Blue, 255};
            trns.type3_alpha[i] = entry.Alpha;
            // Ends up just past the last entry that is not opaque, as PNG lets tRNS be shorter
            // than the palette and takes the rest as opaque. Alphas 255, 0, 255 give 2; all 255
            // give 0, and no tRNS is written.
            if (entry.Alpha != 255) trns.n_type3_entries = static_cast<std::uint32_t>(i) + 1;
        }
        Check(spng_set_plte(context.get(), &plte));
        if (trns.n_type3_entries > 0) Check(spng_set_trns(context.get(), &trns));
    }
    if (fixture.TrnsColour) {
        spng_trns trns{};
        const std::vector<std::uint16_t>& colour = *fixture.TrnsColour;
        // One value means grey; otherwise three values must be there.
        if (colour.size() == 1) {
            trns.gray = colour[0];
        } else {
            trns.red = colour[0];
            trns.green = colour[1];
            trns.blue = colour[2];
        }
        Check(spng_set_trns(context.get(), &trns));
    }
    // SPNG_FMT_PNG takes the image as laid out by the header set above, so its size must match
    // that header.
    Check(spng_encode_image(context.get(), fixture.Image.data(), fixture.Image.size(), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE));
    std::size_t length = 0;
    int error = 0;
    // The buffer belongs to the caller from here on and must go back through free, whatever
    // becomes of the context.
    const std::unique_ptr<void, void (*)(void*)> png(spng_get_png_buffer(context.get(), &length, &error), std::free);
    Check(error);
    const auto* bytes = static_cast<const std::uint8_t*>(png.get());
    return {bytes, bytes + length};
}

std::vector<std::uint8_t> PackedRows(const std::vector<std::uint8_t>& samples, int width, int bitDepth) {
    // Rounds up to whole bytes: 3 samples of 4 bits are 12 bits, (12 + 7) / 8 = 2 bytes. The width
    // must not be 0, as the next line divides by it.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitDepth) + 7) / 8;
    const std::size_t rows = samples.size() / static_cast<std::size_t>(width);
    std::vector<std::uint8_t> packed(rowBytes * rows, 0);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const std::size_t bit = x * static_cast<std::size_t>(bitDepth);
            // The leftmost sample takes the highest bits: at depth 2, sample 1 starts at bit 2 and
            // shifts by 4, sample 3 by 0. A sample must fit in bitDepth bits, or it spills into
            // its neighbour.
            const int shift = 8 - bitDepth - static_cast<int>(bit % 8);
            packed[row * rowBytes + bit / 8] |=
                static_cast<std::uint8_t>(samples[row * static_cast<std::size_t>(width) + x] << shift);
        }
    }
    return packed;
}

std::vector<std::uint8_t> Widened(const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> wide;
    for (std::uint8_t sample : samples) {
        wide.push_back(sample);
        wide.push_back(sample);
    }
    return wide;
}

std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), IHDR length and type (8), then width and height; the checksum covers type and data.
    PutBigEndian(png.data() + 16, width);
    PutBigEndian(png.data() + 20, height);
    // Comes after both sizes are in place, since it covers them: 4 bytes of type and 13 of data
    // from offset 12, with the checksum right behind at 29.
    PutBigEndian(png.data() + 29, Crc32(png.data() + 12, 17));
    return png;
}

}  // namespace quilmark::testing
