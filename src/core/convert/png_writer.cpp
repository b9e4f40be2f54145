/*
 * Writes a PNG file row by row, asking fillRow for one row at a time, so that the caller need not
 * hold the whole picture in this form. libspng compresses the rows and hands its output to a
 * callback that writes it to a ReplacingFile. The header, the palette and the compression settings
 * have to be set before the encoding starts. Commit comes after the last row, so a failure on the
 * way throws without reaching it.
 */
#include "convert/png_writer.h"

#include <spng.h>
#include <zlib.h>

#include <exception>
#include <memory>
#include <vector>

#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/replacing_file.h"

namespace quilmark {

namespace {

constexpr std::size_t kFileBuffer = 64 * 1024;

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Where the encoder's bytes go; a failure to write is kept here, since it cannot pass through C.
struct PngTarget {
    ReplacingFile& File;
    std::exception_ptr Failure;
};

// The error code makes the encoder stop, and Check then finds the kept exception and rethrows it.
int WriteToTarget(spng_ctx*, void* user, void* bytes, std::size_t length) {
    auto* target = static_cast<PngTarget*>(user);
    try {
        target->File.Write(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), length));
    } catch (...) {
        target->Failure = std::current_exception();
        return SPNG_IO_ERROR;
    }
    return 0;
}

class PngEncoder {
public:
    // Keeps references to path and target, and the context holds the target's address, so both
    // must outlive the encoder.
    PngEncoder(const std::string& path, PngTarget& target) : path_(path), target_(target) {
        context_.reset(spng_ctx_new(SPNG_CTX_ENCODER));
        if (!context_) throw QuilmarkError(ShownName(path_) + ": cannot encode the PNG image: out of memory");
        Check(spng_set_png_stream(context_.get(), WriteToTarget, &target_));
    }

    spng_ctx* Context() const { return context_.get(); }

    void Check(int result) const {
        if (result == SPNG_OK) return;
        if (target_.Failure) std::rethrow_exception(target_.Failure);
        throw QuilmarkError(ShownName(path_) + ": cannot encode the PNG image: " + spng_strerror(result));
    }

private:
    const std::string& path_;
    PngTarget& target_;
    std::unique_ptr<spng_ctx, ContextDeleter> context_;
};

void SetIndexedChunks(const PngEncoder& encoder, const PngLayout& layout) {
    spng_plte plte{};
    // All 256 entries are declared, so that any byte in a row is a valid index.
    plte.n_entries = 256;
    for (std::size_t i = 0; i < layout.PaletteColours.size(); ++i) {
        const ColourValue colour = layout.PaletteColours[i];
        plte.entries[i] = {static_cast<std::uint8_t>(RedOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
                           static_cast<std::uint8_t>(BlueOf(colour)), 255};
    }
    encoder.Check(spng_set_plte(encoder.Context(), &plte));
    if (layout.TransparentIndex) {
        // Entries beyond the chunk's end are opaque, so it ends at the transparent one.
        spng_trns trns{};
        // Widened before adding, since index 255 needs 256 entries. For index 3 the chunk holds
        // 255, 255, 255, 0.
        trns.n_type3_entries = std::uint32_t{*layout.TransparentIndex} + 1;
        for (std::uint32_t i = 0; i < trns.n_type3_entries; ++i) trns.type3_alpha[i] = 255;
        trns.type3_alpha[*layout.TransparentIndex] = 0;
        encoder.Check(spng_set_trns(encoder.Context(), &trns));
    }
}

}  // namespace

PngCompression CompressionOf(const PngLayout& layout) {
    PngCompression compression;
    // The window no larger than the data, which a larger one would not compress better, and which
    // small pictures would spend most of their time setting up.
    const std::int64_t bytesPerPixel = layout.Colours == PngColours::Indexed ? 1 : 4;
    // Each row has a filter byte ahead of its pixels. An indexed picture of 100 x 100 has 100 *
    // 101 = 10100 bytes and gets 14 bits, a window of 16384; as RGBA it has 40100 bytes and stops
    // at the limit of 15.
    const std::int64_t dataBytes = std::int64_t{layout.Height} * (1 + bytesPerPixel * layout.Width);
    compression.WindowBits = 9;  // the smallest window zlib's deflate takes
    while (compression.WindowBits < 15 && (std::int64_t{1} << compression.WindowBits) < dataBytes) {
        ++compression.WindowBits;
    }
    // Palette pictures compress best unfiltered, and unfiltered data with zlib's default
    // strategy; filtered rows (RGBA) with its strategy for them.
    compression.Unfiltered = layout.Colours == PngColours::Indexed;
    compression.Level = 6;
    compression.Strategy = compression.Unfiltered ? Z_DEFAULT_STRATEGY : Z_FILTERED;
    return compression;
}

void WritePng(const std::string& path, const PngLayout& layout, const PngRowSource& fillRow) {
    // Refused before the ReplacingFile is made, so that an empty picture starts nothing at path.
    if (layout.Width < 1 || layout.Height < 1) {
        throw QuilmarkError(ShownName(path) + ": a PNG image needs at least one pixel, not " + std::to_string(layout.Width) +
                            " x " + std::to_string(layout.Height));
    }
    // Declared ahead of target and encoder, so that it is destroyed after the context that writes
    // to it.
    ReplacingFile file(path, ReplaceMode::ThroughTemporary, kFileBuffer);
    PngTarget target{file, nullptr};
    const PngEncoder encoder(path, target);

    const bool indexed = layout.Colours == PngColours::Indexed;
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(layout.Width);
    header.height = static_cast<std::uint32_t>(layout.Height);
    header.bit_depth = 8;
    header.color_type = indexed ? SPNG_COLOR_TYPE_INDEXED : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    encoder.Check(spng_set_ihdr(encoder.Context(), &header));
    if (indexed) SetIndexedChunks(encoder, layout);
    const PngCompression compression = CompressionOf(layout);
    if (compression.Unfiltered) {
        encoder.Check(spng_set_option(encoder.Context(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING));
    }
    encoder.Check(spng_set_option(encoder.Context(), SPNG_IMG_WINDOW_BITS, compression.WindowBits));
    encoder.Check(spng_set_option(encoder.Context(), SPNG_IMG_MEM_LEVEL, compression.MemoryLevel));
    encoder.Check(spng_set_option(encoder.Context(), SPNG_IMG_COMPRESSION_LEVEL, compression.Level));
    encoder.Check(spng_set_option(encoder.Context(), SPNG_IMG_COMPRESSION_STRATEGY, compression.Strategy));
    // No image is passed: this starts a progressive encoding that takes its rows from the loop
    // below, and the finalize flag has the library finish the PNG after the last one.
    encoder.Check(spng_encode_image(encoder.Context(), nullptr, 0, SPNG_FMT_PNG,
                                    SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));

    // One buffer serves all rows, so fillRow finds the previous row in it and has to write each
    // byte anew.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(layout.Width) * (indexed ? 1 : 4));
    for (int y = 0; y < layout.Height; ++y) {
        fillRow(y, row);
        const int result = spng_encode_row(encoder.Context(), row.data(), row.size());
        // The library answers the last row with SPNG_EOI, which Check would take for a failure. On
        // an earlier row the same answer is unexpected and does go to Check, which throws.
        if (!(result == SPNG_EOI && y + 1 == layout.Height)) encoder.Check(result);
    }
    file.Commit(false);
}

}  // namespace quilmark
