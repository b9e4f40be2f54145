/*
 * Encodes an RGBA image row by row with libspng into a memory buffer, then writes that buffer to
 * the path. Each libspng result goes through Check, which throws with the file's name. The output
 * file is opened only after the whole encoding has succeeded, so an encoding error leaves the path
 * alone.
 */
#include "cli/png_writer.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "tools/replacing_file.h"

namespace quilmark::cli {

namespace {

// Lets unique_ptr release the encoder on every exit, including the throws from Check and fillRow.
struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
struct BufferDeleter {
    void operator()(void* buffer) const { std::free(buffer); }
};

void Check(int result, const std::string& path) {
    if (result != SPNG_OK) throw QuilmarkError(ShownName(path) + ": cannot encode the PNG image: " + spng_strerror(result));
}

}  // namespace

void WriteRgbaPng(const std::string& path, int width, int height, const RgbaRowSource& fillRow) {
    if (width < 1 || height < 1) {
        throw QuilmarkError(ShownName(path) + ": a PNG image needs at least one pixel, not " + std::to_string(width) + " x " +
                            std::to_string(height));
    }
    const std::unique_ptr<spng_ctx, ContextDeleter> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) throw QuilmarkError(ShownName(path) + ": cannot encode the PNG image: out of memory");
    Check(spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1), path);

    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    Check(spng_set_ihdr(context.get(), &header), path);
    // With the progressive flag no pixels are passed here; this call only starts the image, and
    // the rows follow one by one.
    Check(spng_encode_image(context.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE),
          path);

    // One buffer serves all rows: a width of 3 gives 12 bytes. fillRow must set every byte, or
    // pixels of the row before remain.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        fillRow(y, row);
        const int result = spng_encode_row(context.get(), row.data(), row.size());
        // libspng answers the last row with SPNG_EOI instead of SPNG_OK; on an earlier row that
        // result is an error.
        if (result != SPNG_OK && !(result == SPNG_EOI && y + 1 == height)) Check(result, path);
    }

    std::size_t length = 0;
    int error = SPNG_OK;
    // The caller owns the returned buffer and frees it with free, hence BufferDeleter.
    const std::unique_ptr<void, BufferDeleter> png(spng_get_png_buffer(context.get(), &length, &error));
    Check(error, path);
    if (!png) throw QuilmarkError(ShownName(path) + ": cannot encode the PNG image: no data");

    ReplacingFile file(path, ReplaceMode::ThroughTemporary);
    file.Write(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(png.get()), length));
    file.Commit(false);
}

}  // namespace quilmark::cli
