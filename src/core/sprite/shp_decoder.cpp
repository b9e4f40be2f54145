#include "sprite/shp_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "shared/binary_file.h"
#include "shared/quilmark_error.h"
#include "shared/shown_text.h"
#include "sprite/colour_surface.h"

namespace quilmark {

namespace {

// The codes at hand: Data[Pos] is the next byte, Data[Count - 1] the last one read so far. The
// decoder keeps this by value, so that painting (which may write any bytes) cannot be taken to
// change it and its fields stay in registers.
struct CodeWindow {
    const std::uint8_t* Data = nullptr;
    std::size_t Count = 0;        // BufferCount
    std::size_t Pos = 0;          // BufferPos
    std::size_t TakenBefore = 0;  // bytes taken before Data[0]
};

// Codes held in memory whole: there is nothing to refill.
class SpanCodes {
public:
    explicit SpanCodes(std::span<const std::uint8_t> codes) : codes_(codes) {}
    CodeWindow Start() const { return {codes_.data(), codes_.size(), 0, 0}; }
    static CodeWindow Refill(CodeWindow window, std::size_t) { return window; }

private:
    std::span<const std::uint8_t> codes_;
};

// Codes read from a file into ReadBuffer as the decoder needs them. A refill keeps the bytes not
// yet taken in front and reads on behind them, so a group's bytes always lie side by side however
// the refills fall.
class FileCodes {
public:
    FileCodes(const InputFile& file, CodeRange range, const std::string& what)
        : file_(file), next_(range.Start), end_(std::max(range.Start, range.End)), what_(what) {}

    CodeWindow Start() const { return {buffer_.data(), 0, 0, 0}; }

    [[gnu::noinline]] CodeWindow Refill(CodeWindow window, std::size_t) {
        const std::size_t kept = window.Count - window.Pos;
        std::memmove(buffer_.data(), buffer_.data() + window.Pos, kept);
        window = {buffer_.data(), kept, 0, window.TakenBefore + window.Pos};
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(std::min(kReadBufferSize - kept, readSize_)), end_ - next_));
        if (wanted == 0) return window;
        readSize_ = std::min(2 * readSize_, kReadBufferSize);
        const std::size_t got = file_.ReadAt(next_, std::span<std::uint8_t>(buffer_.data() + kept, wanted));
        // The range was checked against the file when it was opened; a shorter file was cut since.
        if (got != wanted) throw QuilmarkError(ShownName(file_.Path()) + ": the file ends inside " + what_);
        next_ += static_cast<std::int64_t>(got);
        window.Count += got;
        return window;
    }

private:
    const InputFile& file_;
    std::int64_t next_;  // file offset of the first byte not yet in the buffer
    const std::int64_t end_;
    const std::string& what_;
    std::size_t readSize_ = kFirstCodeRead;
    // On a cache line of its own: otherwise literal groups, copied from here pixel by pixel,
    // decoded at half the speed of codes in memory (bench/decode_bench).
    alignas(64) std::array<std::uint8_t, kReadBufferSize> buffer_;
};

// Walks the codes of one picture. Positions are 64-bit: a long row of skips moves the column far
// beyond any surface, and that must not wrap around into it. Surface is either the interface or
// a surface class of exactly that type, whose painting is then called directly and inlined.
template <class Surface, class Codes>
class PictureDecoder {
public:
    PictureDecoder(const PictureHeader& header, Surface& surface, Codes& codes)
        : codes_(codes),
          window_(codes.Start()),
          surface_(surface),
          width_(surface.Width()),
          height_(surface.Height()),
          colStart_(header.ColStart),
          rowEnd_(header.RowEnd),
          currentRow_(header.RowStart),
          currentCol_(header.ColStart) {}

    DecodeResult Run() {
        while (currentRow_ <= rowEnd_) {
            if (!Has(1)) return {Taken(), true};
            if (!PaintCode(NextCodeByte())) return {Taken(), true};
        }
        return {Taken(), false};
    }

private:
    bool Has(std::size_t count) { return window_.Count - window_.Pos >= count || Refill(count); }
    bool Refill(std::size_t count) {
        window_ = codes_.Refill(window_, count);
        return window_.Count - window_.Pos >= count;
    }
    std::size_t Available() const { return window_.Count - window_.Pos; }
    std::uint8_t NextCodeByte() { return window_.Data[window_.Pos++]; }
    std::size_t Taken() const { return window_.TakenBefore + window_.Pos; }

    // False when the group's bytes run out.
    bool PaintCode(std::uint8_t codeByte) {
        if (codeByte == 0) {
            ++currentRow_;
            currentCol_ = colStart_;
        } else if (codeByte == 1) {
            if (!Has(1)) return false;
            currentCol_ += NextCodeByte();
        } else if (codeByte % 2 == 0) {
            if (!Has(1)) return false;
            const int runLength = codeByte / 2;
            const std::uint8_t index = NextCodeByte();
            if (RowVisible()) {
                const std::int64_t first = std::max<std::int64_t>(currentCol_, 0);
                const std::int64_t last = std::min<std::int64_t>(currentCol_ + runLength, width_);
                if (first < last) {
                    PaintRun(static_cast<int>(first), static_cast<int>(last), static_cast<int>(currentRow_), index);
                }
            }
            currentCol_ += runLength;
        } else {
            const int wanted = (codeByte - 1) / 2;
            // When fewer are left, the group takes what there is and the picture ends with it.
            const bool complete = Has(static_cast<std::size_t>(wanted));
            const int runLength = complete ? wanted : static_cast<int>(Available());
            const std::uint8_t* indices = window_.Data + window_.Pos;
            if (RowVisible()) {
                const std::int64_t first = std::max<std::int64_t>(currentCol_, 0);
                const std::int64_t last = std::min<std::int64_t>(currentCol_ + runLength, width_);
                if (first < last) {
                    PaintLiteral(static_cast<int>(first), static_cast<int>(currentRow_),
                                 indices + (first - currentCol_), static_cast<int>(last - first));
                }
            }
            window_.Pos += static_cast<std::size_t>(runLength);
            currentCol_ += runLength;
            if (!complete) return false;
        }
        return true;
    }

    bool RowVisible() const { return currentRow_ >= 0 && currentRow_ < height_; }

    void PaintRun(int columnStart, int columnEnd, int row, std::uint8_t index) {
        if constexpr (std::is_same_v<Surface, PictureSurface>) {
            surface_.HorizontalLine(columnStart, columnEnd, row, index);
        } else {
            surface_.Surface::HorizontalLine(columnStart, columnEnd, row, index);
        }
    }

    void PaintLiteral(int column, int row, const std::uint8_t* indices, int count) {
        if constexpr (std::is_same_v<Surface, PictureSurface>) {
            surface_.PaintLiteral(column, row, indices, count);
        } else {
            surface_.Surface::PaintLiteral(column, row, indices, count);
        }
    }

    Codes& codes_;
    CodeWindow window_;
    Surface& surface_;
    const int width_;
    const int height_;
    const std::int64_t colStart_;
    const std::int64_t rowEnd_;
    std::int64_t currentRow_;
    std::int64_t currentCol_;
};

template <class Codes>
DecodeResult Decode(const PictureHeader& header, PictureSurface& surface, Codes& codes) {
    // The exact type, not a subclass: a subclass may paint differently.
    if (typeid(surface) == typeid(ColourSurface)) {
        return PictureDecoder<ColourSurface, Codes>(header, static_cast<ColourSurface&>(surface), codes).Run();
    }
    return PictureDecoder<PictureSurface, Codes>(header, surface, codes).Run();
}

}  // namespace

DecodeResult DecodePicture(const PictureHeader& header, std::span<const std::uint8_t> codes, PictureSurface& surface) {
    SpanCodes inMemory(codes);
    return Decode(header, surface, inMemory);
}

DecodeResult DecodePicture(const PictureHeader& header, const InputFile& file, CodeRange codes, PictureSurface& surface,
                           const std::string& what) {
    FileCodes fromFile(file, codes, what);
    return Decode(header, surface, fromFile);
}

}  // namespace quilmark
