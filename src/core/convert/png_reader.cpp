/*
 * Reads a PNG file into a PngPicture through libspng, which fetches the bytes by a callback. The
 * signature and the size in the header are checked before the pixels are decoded, so that an
 * oversized picture is refused before memory is taken for it. An indexed file keeps its indices,
 * spread to one byte each and checked against its palette; other kinds are decoded to RGBA.
 * Library results go through PngDecoder::Check, which throws a QuilmarkError or rethrows what the
 * callback caught.
 */
#include "convert/png_reader.h"

#include <spng.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "sprite/export_limit.h"

namespace quilmark {

namespace {

// Chunks other than the image data are held in memory while the file is read; these bound them.
constexpr std::size_t kMaxChunkBytes = std::size_t{64} << 20;
// The limit above is for a single chunk, this one for the held chunks together.
constexpr std::size_t kMaxHeldChunkBytes = std::size_t{64} << 20;

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// The file, read in order from its start as the decoder asks.
struct PngSource {
    const InputFile& File;
    std::int64_t Position = 0;
    std::exception_ptr Failure;
};

// Called from C code, which an exception must not cross: it is kept in the source, and the error
// code makes the library stop and Check rethrow it. Fewer bytes than asked for mean that the file
// has ended.
int ReadFromSource(spng_ctx*, void* user, void* bytes, std::size_t length) {
    auto* source = static_cast<PngSource*>(user);
    try {
        const std::size_t got =
            source->File.ReadAt(source->Position, std::span<std::uint8_t>(static_cast<std::uint8_t*>(bytes), length));
        source->Position += static_cast<std::int64_t>(got);
        return got == length ? 0 : SPNG_IO_EOF;
    } catch (...) {
        source->Failure = std::current_exception();
        return SPNG_IO_ERROR;
    }
}

class PngDecoder {
public:
    // The context keeps the address of source_, so the decoder must stay where it was built.
    // Declaring source_ before context_ makes it outlive the context.
    explicit PngDecoder(const InputFile& file) : source_{file, 0, nullptr} {
        context_.reset(spng_ctx_new(0));
        if (!context_) throw QuilmarkError(ShownName(file.Path()) + ": cannot read the PNG image: out of memory");
        Check(spng_set_chunk_limits(context_.get(), kMaxChunkBytes, kMaxHeldChunkBytes));
        Check(spng_set_png_stream(context_.get(), ReadFromSource, &source_));
    }

    spng_ctx* Context() const { return context_.get(); }

    void Check(int result) const {
        if (result == SPNG_OK) return;
        // The callback's own exception goes first, as it tells more than the library's code for a
        // failed read.
        if (source_.Failure) std::rethrow_exception(source_.Failure);
        const std::string path = ShownName(source_.File.Path());
        if (result == SPNG_ESIGNATURE) throw QuilmarkError(path + ": is not a PNG file");
        if (result == SPNG_IO_EOF) throw QuilmarkError(path + ": the PNG file is damaged: it ends too early");
        if (result == SPNG_ECHUNK_LIMITS) {
            throw QuilmarkError(path + ": the PNG file has a chunk of more than " +
                                std::to_string(kMaxChunkBytes >> 20) + " MiB");
        }
        throw QuilmarkError(path + ": the PNG file is damaged: " + spng_strerror(result));
    }

private:
    PngSource source_;
    std::unique_ptr<spng_ctx, ContextDeleter> context_;
};

// Has to run before the sides are narrowed to int and the pixels decoded. The sides are widened
// because their product can exceed 32 bits: 70000 x 70000 is 4900000000.
void CheckSize(const std::string& path, const spng_ihdr& header, int maxSide) {
    const std::int64_t width = header.width;
    const std::int64_t height = header.height;
    if (width > maxSide || height > maxSide) {
        throw QuilmarkError(ShownName(path) + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels; a sprite picture has at most " + std::to_string(maxSide) + " a side");
    }
    if (width * height > kMaxExportPixels) {
        throw QuilmarkError(ShownName(path) + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels, more than the " + std::to_string(kMaxExportPixels) + " a picture may have");
    }
}

// Indices packed at 1, 2, 4 or 8 bits, rows padded to whole bytes, as one byte per pixel.
std::vector<std::uint8_t> UnpackedIndices(const std::vector<std::uint8_t>& packed, const spng_ihdr& header) {
    const std::size_t width = header.width;
    const std::size_t height = header.height;
    const int depth = header.bit_depth;
    if (depth == 8) return packed;
    // Rounded up to whole bytes: 5 pixels at 2 bits take 10 bits, and (10 + 7) / 8 gives 2 bytes.
    const std::size_t rowBytes = (width * static_cast<std::size_t>(depth) + 7) / 8;
    const int perByte = 8 / depth;
    const auto mask = static_cast<std::uint8_t>((1 << depth) - 1);
    std::vector<std::uint8_t> indices(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = packed.data() + y * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            // The leftmost pixel of a byte has its highest bits. At 2 bits, pixel 5 is the second
            // one in byte 1, so the shift is 8 - 2 * 2 = 4 and the mask 3.
            const int shift = 8 - depth * (1 + static_cast<int>(x % static_cast<std::size_t>(perByte)));
            indices[y * width + x] = static_cast<std::uint8_t>((row[x / static_cast<std::size_t>(perByte)] >> shift) & mask);
        }
    }
    return indices;
}

void ReadPalette(const PngDecoder& decoder, PngPicture& picture) {
    spng_plte plte{};
    decoder.Check(spng_get_plte(decoder.Context(), &plte));
    spng_trns trns{};
    const int hasTrns = spng_get_trns(decoder.Context(), &trns);
    // A file without a tRNS chunk is no failure: its entries stay opaque, as do those beyond the
    // end of a short chunk.
    if (hasTrns != SPNG_OK && hasTrns != SPNG_ECHUNKAVAIL) decoder.Check(hasTrns);
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
        PngPaletteEntry entry{plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue, 255};
        if (hasTrns == SPNG_OK && i < trns.n_type3_entries) entry.Alpha = trns.type3_alpha[i];
        picture.Palette.push_back(entry);
    }
}

std::vector<std::uint8_t> Decode(const PngDecoder& decoder, int format, int flags) {
    std::size_t size = 0;
    // Asked with the format that the decoding uses, since the bytes per pixel depend on it.
    decoder.Check(spng_decoded_image_size(decoder.Context(), format, &size));
    std::vector<std::uint8_t> pixels(size);
    decoder.Check(spng_decode_image(decoder.Context(), pixels.data(), pixels.size(), format, flags));
    return pixels;
}

// Runs ahead of the decoder so that a file of fewer than eight bytes is reported as no PNG, and
// not as a PNG that ends too early.
void RequireSignature(const InputFile& file) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::uint8_t start[sizeof kSignature] = {};
    if (file.ReadAt(0, start) != sizeof start || !std::equal(start, start + sizeof start, kSignature)) {
        throw QuilmarkError(ShownName(file.Path()) + ": is not a PNG file");
    }
}

}  // namespace

PngPicture ReadPng(const std::string& path, int maxSide) {
    const InputFile file(path);
    RequireSignature(file);
    const PngDecoder decoder(file);
    spng_ihdr header{};
    decoder.Check(spng_get_ihdr(decoder.Context(), &header));
    CheckSize(path, header, maxSide);

    PngPicture picture;
    picture.Width = static_cast<int>(header.width);
    picture.Height = static_cast<int>(header.height);
    if (header.color_type != SPNG_COLOR_TYPE_INDEXED) {
        // The palette stays empty, which is how Indexed() tells these pictures from indexed ones.
        picture.Pixels = Decode(decoder, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        return picture;
    }
    ReadPalette(decoder, picture);
    picture.Pixels = UnpackedIndices(Decode(decoder, SPNG_FMT_PNG, 0), header);
    // The conversion to palette indices looks entries up without a test, so each index is checked
    // here. The place follows from the running number: at a width of 10, pixel 23 is (3, 2).
    for (std::size_t at = 0; at < picture.Pixels.size(); ++at) {
        if (picture.Pixels[at] >= picture.Palette.size()) {
            const std::size_t width = header.width;
            throw QuilmarkError(ShownName(path) + ": the PNG file is damaged: pixel (" + std::to_string(at % width) + ", " +
                                std::to_string(at / width) + ") has the index " + std::to_string(picture.Pixels[at]) +
                                ", beyond its palette of " + std::to_string(picture.Palette.size()) + " colours");
        }
    }
    return picture;
}

}  // namespace quilmark
