#include "sprite/shp_encoder.h"

#include <algorithm>

#include "shared/little_endian.h"
#include "shared/quilmark_error.h"

namespace quilmark {

namespace {

constexpr int kMaxGroupLength = 127;
constexpr int kMaxSkip = 255;

class RowEncoder {
public:
    RowEncoder(const IndexedSurface& picture, int row, std::vector<std::uint8_t>& codes)
        : picture_(picture), row_(row), codes_(codes) {}

    void Encode(int fromColumn, int toColumn) {
        int column = fromColumn;
        while (column <= toColumn) {
            int next = column;
            while (next <= toColumn && !picture_.Painted(next, row_)) ++next;
            if (next > toColumn) break;  // the rest of the row stays unpainted: the row end says so
            Skip(next - column);
            column = next;
            const int run = SameIndexRun(column, toColumn);
            if (run >= 2) {
                codes_.push_back(static_cast<std::uint8_t>(2 * run));
                codes_.push_back(picture_.Index(column, row_));
                column += run;
            } else {
                column = Literal(column, toColumn);
            }
        }
        codes_.push_back(0);
    }

private:
    void Skip(int columns) {
        while (columns > 0) {
            const int step = std::min(columns, kMaxSkip);
            codes_.push_back(1);
            codes_.push_back(static_cast<std::uint8_t>(step));
            columns -= step;
        }
    }

    // Painted pixels of one index from column on, at most one group long.
    int SameIndexRun(int column, int toColumn) const {
        const std::uint8_t index = picture_.Index(column, row_);
        int run = 1;
        while (run < kMaxGroupLength && column + run <= toColumn && picture_.Painted(column + run, row_) &&
               picture_.Index(column + run, row_) == index) {
            ++run;
        }
        return run;
    }

    // A literal group up to the next unpainted pixel or the next run of three; returns the column after it.
    int Literal(int column, int toColumn) {
        int length = 0;
        while (length < kMaxGroupLength && column + length <= toColumn && picture_.Painted(column + length, row_)) {
            if (length > 0 && SameIndexRun(column + length, toColumn) >= 3) break;
            ++length;
        }
        codes_.push_back(static_cast<std::uint8_t>(2 * length + 1));
        for (int i = 0; i < length; ++i) codes_.push_back(picture_.Index(column + i, row_));
        return column + length;
    }

    const IndexedSurface& picture_;
    const int row_;
    std::vector<std::uint8_t>& codes_;
};

}  // namespace

EncodedPicture EncodePicture(const IndexedSurface& picture) {
    const int width = picture.Width();
    const int height = picture.Height();
    if (width < 1 || height < 1 || width > 32768 || height > 32768) {
        throw QuilmarkError("a picture must be 1 to 32768 pixels wide and high, not " + std::to_string(width) +
                            " x " + std::to_string(height));
    }
    EncodedPicture encoded;
    encoded.Header.Cols = static_cast<std::int16_t>(width - 1);
    encoded.Header.Rows = static_cast<std::int16_t>(height - 1);

    int minCol = width, maxCol = -1, minRow = height, maxRow = -1;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (!picture.Painted(col, row)) continue;
            minCol = std::min(minCol, col);
            maxCol = std::max(maxCol, col);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    if (maxCol < 0) {
        encoded.Header.ColStart = width;  // beyond Cols: an empty picture
        encoded.Header.RowStart = 0;
        encoded.Header.ColEnd = width - 1;
        encoded.Header.RowEnd = height - 1;
        return encoded;
    }
    encoded.Header.ColStart = minCol;
    encoded.Header.RowStart = minRow;
    encoded.Header.ColEnd = maxCol;
    encoded.Header.RowEnd = maxRow;
    for (int row = minRow; row <= maxRow; ++row) RowEncoder(picture, row, encoded.Codes).Encode(minCol, maxCol);
    return encoded;
}

std::vector<std::uint8_t> BuildShpEntry(const std::vector<EncodedPicture>& pictures, std::array<std::uint8_t, 4> tag) {
    std::vector<std::uint8_t> bytes(kShpHeaderSize + pictures.size() * kShpTableEntrySize);
    std::copy(tag.begin(), tag.end(), bytes.begin());
    WriteInt32LE(bytes.data() + 4, static_cast<std::int32_t>(pictures.size()));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        WriteInt32LE(bytes.data() + kShpHeaderSize + i * kShpTableEntrySize, static_cast<std::int32_t>(bytes.size()));
        const auto header = EncodePictureHeader(pictures[i].Header);
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), pictures[i].Codes.begin(), pictures[i].Codes.end());
    }
    return bytes;
}

}  // namespace quilmark
