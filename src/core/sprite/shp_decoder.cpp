#include "sprite/shp_decoder.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "sprite/colour_surface.h"

namespace quilmark {

namespace {

// Walks the codes of one picture. Positions are 64-bit: a long row of skips moves the column far
// beyond any surface, and that must not wrap around into it. Surface is either the interface or
// a surface class of exactly that type, whose painting is then called directly and inlined.
template <class Surface>
class PictureDecoder {
public:
    PictureDecoder(const PictureHeader& header, std::span<const std::uint8_t> codes, Surface& surface)
        : codes_(codes),
          surface_(surface),
          width_(surface.Width()),
          height_(surface.Height()),
          colStart_(header.ColStart),
          rowEnd_(header.RowEnd),
          currentRow_(header.RowStart),
          currentCol_(header.ColStart) {}

    DecodeResult Run() {
        while (currentRow_ <= rowEnd_) {
            if (!HasBytes(1)) return {bufferPos_, true};
            if (!PaintCode(NextCodeByte())) return {bufferPos_, true};
        }
        return {bufferPos_, false};
    }

private:
    bool HasBytes(std::size_t count) const { return codes_.size() - bufferPos_ >= count; }
    std::uint8_t NextCodeByte() { return codes_[bufferPos_++]; }

    // False when the group's bytes run out.
    bool PaintCode(std::uint8_t codeByte) {
        if (codeByte == 0) {
            ++currentRow_;
            currentCol_ = colStart_;
        } else if (codeByte == 1) {
            if (!HasBytes(1)) return false;
            currentCol_ += NextCodeByte();
        } else if (codeByte % 2 == 0) {
            if (!HasBytes(1)) return false;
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
            const int runLength = static_cast<int>(std::min<std::size_t>(wanted, codes_.size() - bufferPos_));
            const std::uint8_t* indices = codes_.data() + bufferPos_;
            if (RowVisible()) {
                const std::int64_t first = std::max<std::int64_t>(currentCol_, 0);
                const std::int64_t last = std::min<std::int64_t>(currentCol_ + runLength, width_);
                if (first < last) {
                    PaintLiteral(static_cast<int>(first), static_cast<int>(currentRow_),
                                 indices + (first - currentCol_), static_cast<int>(last - first));
                }
            }
            bufferPos_ += static_cast<std::size_t>(runLength);
            currentCol_ += runLength;
            if (runLength < wanted) return false;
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

    std::span<const std::uint8_t> codes_;
    std::size_t bufferPos_ = 0;
    Surface& surface_;
    const int width_;
    const int height_;
    const std::int64_t colStart_;
    const std::int64_t rowEnd_;
    std::int64_t currentRow_;
    std::int64_t currentCol_;
};

}  // namespace

DecodeResult DecodePicture(const PictureHeader& header, std::span<const std::uint8_t> codes, PictureSurface& surface) {
    // The exact type, not a subclass: a subclass may paint differently.
    if (typeid(surface) == typeid(ColourSurface)) {
        return PictureDecoder<ColourSurface>(header, codes, static_cast<ColourSurface&>(surface)).Run();
    }
    return PictureDecoder<PictureSurface>(header, codes, surface).Run();
}

}  // namespace quilmark
