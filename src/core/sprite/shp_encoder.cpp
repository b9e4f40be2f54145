/*
 * Turns indexed pictures into the row codes that the decoder reads, and assembles whole entries
 * from them. EncodePicture narrows the header to the painted area and EncodeCodes walks its rows.
 * Within a row, RowEncoder writes skips over unpainted gaps and hands each painted stretch to
 * StretchEncoder, which picks the shortest mix of runs and literal groups. A byte limit is carried
 * down to the rows, so encoding for a space of fixed size can give up early. BuildShpEntry then
 * puts the header and table in front and fills in each picture's offset as it is appended.
 */
#include "sprite/shp_encoder.h"

#include <algorithm>

#include "shared/little_endian.h"
#include "shared/quilmark_error.h"

namespace quilmark {

namespace {

// The code byte is twice the length for a run and one more for a literal group, so 127 pixels give
// 254 or 255, the most a byte holds.
constexpr int kMaxGroupLength = 127;
constexpr std::int64_t kMaxSkip = 255;
constexpr std::size_t kSkipBytes = 2;
constexpr std::size_t kRunBytes = 2;

// The cheapest cover of a stretch of painted pixels with runs (2 bytes for 1 to 127 pixels of one
// index) and literal groups (1 byte plus one per pixel, 1 to 127 pixels). Best[i], the fewest bytes
// for the first i pixels, never falls as i grows (dropping the last pixel of a cover never costs),
// so the best run ending at pixel i starts as early as it can, and the best literal is the
// smallest Best[j] - j in its window of 127, kept in a queue. Linear in the stretch's length.
class StretchEncoder {
public:
    // Appends to codes. The work arrays keep their old contents between calls, which does no harm
    // because each slot up to count is written before it is read.
    void Encode(const std::uint8_t* indices, int count, std::vector<std::uint8_t>& codes) {
        best_.resize(static_cast<std::size_t>(count) + 1);
        from_.resize(static_cast<std::size_t>(count) + 1);
        isRun_.resize(static_cast<std::size_t>(count) + 1);
        best_[0] = 0;
        literalStarts_.clear();
        int sameFrom = 0;  // first pixel of the run of equal indices that pixel i - 1 belongs to
        for (int i = 1; i <= count; ++i) {
            if (i >= 2 && indices[i - 1] != indices[i - 2]) sameFrom = i - 1;
            const int j = i - 1;
            // A start with a larger base can never win again once a later start has a smaller one,
            // so it goes. On a tie the earlier start stays in front.
            while (!literalStarts_.empty() && LiteralBase(literalStarts_.back()) > LiteralBase(j)) {
                literalStarts_.pop_back();
            }
            literalStarts_.push_back(j);
            // One removal is enough, as i grows by one and at most one start leaves the window per
            // step.
            if (literalStarts_.front() < i - kMaxGroupLength) literalStarts_.pop_front();

            const int runFrom = std::max(sameFrom, i - kMaxGroupLength);
            const std::size_t runCost = best_[static_cast<std::size_t>(runFrom)] + kRunBytes;
            const int literalFrom = literalStarts_.front();
            const std::size_t literalCost = best_[static_cast<std::size_t>(literalFrom)] + 1 +
                                            static_cast<std::size_t>(i - literalFrom);
            const auto at = static_cast<std::size_t>(i);
            // Ties go to the run. For indices 5 5 7 the costs come to 2, 2 and 4, and the codes
            // are 4 5 2 7; for 1 2 3 a single literal group wins with 7 1 2 3, also 4 bytes.
            const bool run = runCost <= literalCost;
            best_[at] = run ? runCost : literalCost;
            from_[at] = run ? runFrom : literalFrom;
            isRun_[at] = run;
        }
        Emit(indices, count, codes);
    }

private:
    // A literal group from j to i costs Best[j] + 1 + i - j, so starts can be compared without i.
    // The value is signed because it drops below zero: 100 equal pixels give 2 - 100 = -98.
    std::int64_t LiteralBase(int j) const {
        return static_cast<std::int64_t>(best_[static_cast<std::size_t>(j)]) - j;
    }

    void Emit(const std::uint8_t* indices, int count, std::vector<std::uint8_t>& codes) {
        groupEnds_.clear();
        // from_ leads backwards from the last pixel, so the group ends are collected first and
        // then written in reverse. A group has at least one pixel, which keeps its code byte above
        // 0 and 1, the codes for row end and skip.
        for (int i = count; i > 0; i = from_[static_cast<std::size_t>(i)]) groupEnds_.push_back(i);
        for (auto end = groupEnds_.rbegin(); end != groupEnds_.rend(); ++end) {
            const int last = *end;
            const int first = from_[static_cast<std::size_t>(last)];
            const int length = last - first;
            if (isRun_[static_cast<std::size_t>(last)]) {
                codes.push_back(static_cast<std::uint8_t>(2 * length));
                codes.push_back(indices[first]);
            } else {
                codes.push_back(static_cast<std::uint8_t>(2 * length + 1));
                codes.insert(codes.end(), indices + first, indices + last);
            }
        }
    }

    // A queue of at most kMaxGroupLength + 1 starts, in a ring that never allocates.
    class StartQueue {
    public:
        void clear() { first_ = size_ = 0; }
        bool empty() const { return size_ == 0; }
        int front() const { return starts_[first_]; }
        int back() const { return starts_[(first_ + size_ - 1) % starts_.size()]; }
        void push_back(int start) { starts_[(first_ + size_++) % starts_.size()] = start; }
        void pop_back() { --size_; }
        void pop_front() {
            first_ = (first_ + 1) % starts_.size();
            --size_;
        }

    private:
        // One slot more than the window, because Encode pushes the new start before it drops the
        // expired one.
        std::array<int, kMaxGroupLength + 1> starts_{};
        std::size_t first_ = 0;
        std::size_t size_ = 0;
    };

    // These three are indexed by the number of pixels covered: the last group of the best cover of
    // i pixels starts at from_[i] and ends before i.
    std::vector<std::size_t> best_;
    std::vector<int> from_;
    std::vector<std::uint8_t> isRun_;
    StartQueue literalStarts_;
    std::vector<int> groupEnds_;
};

// Between calls codes_ never holds more than maxBytes_ bytes; Skip relies on this when it
// subtracts the two unsigned sizes.
class RowEncoder {
public:
    RowEncoder(const IndexedSurface& picture, std::vector<std::uint8_t>& codes, std::size_t maxBytes)
        : picture_(picture), codes_(codes), maxBytes_(maxBytes) {}

    // Row `row` from column colStart to colEnd; false when the codes would grow beyond maxBytes.
    bool Encode(std::int64_t row, std::int64_t colStart, std::int64_t colEnd) {
        // A row outside the picture still gets its row end, since the decoder counts rows by these
        // bytes.
        if (row >= 0 && row < picture_.Height()) {
            const std::uint8_t* painted = picture_.PaintedRow(static_cast<int>(row));
            const std::uint8_t* indices = picture_.IndexRow(static_cast<int>(row));
            const std::int64_t last = std::min<std::int64_t>(colEnd, picture_.Width() - 1);
            // column is where the decoder stands, next is where the search goes on. With colStart
            // -3 and the first painted pixel in column 2, the skip must be 5, not 2.
            std::int64_t column = colStart;
            std::int64_t next = std::max<std::int64_t>(colStart, 0);
            while (true) {
                while (next <= last && painted[next] == 0) ++next;
                if (next > last) break;  // the rest of the row stays unpainted: the row end says so
                std::int64_t end = next;
                while (end <= last && painted[end] != 0) ++end;
                if (!Skip(next - column)) return false;
                const std::size_t before = codes_.size();
                stretch_.Encode(indices + next, static_cast<int>(end - next), codes_);
                // The extra byte is kept for the row end. A stretch that goes over the limit is
                // taken out again whole.
                if (codes_.size() + 1 > maxBytes_) {
                    codes_.resize(before);
                    return false;
                }
                column = next = end;
            }
        }
        if (codes_.size() + 1 > maxBytes_) return false;
        codes_.push_back(0);
        return true;
    }

private:
    bool Skip(std::int64_t columns) {
        // Rounded up: 300 columns need (300 + 254) / 255 = 2 skips, written as 1 255 1 45. Zero
        // columns need none, so a stretch at the start column gets no skip.
        const std::int64_t skips = (columns + kMaxSkip - 1) / kMaxSkip;
        if (static_cast<std::uint64_t>(skips) * kSkipBytes > maxBytes_ - codes_.size()) return false;
        for (; columns > 0; columns -= kMaxSkip) {
            codes_.push_back(1);
            codes_.push_back(static_cast<std::uint8_t>(std::min(columns, kMaxSkip)));
        }
        return true;
    }

    const IndexedSurface& picture_;
    std::vector<std::uint8_t>& codes_;
    const std::size_t maxBytes_;
    StretchEncoder stretch_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeCodes(const IndexedSurface& picture, const PictureHeader& header,
                                                     std::size_t maxBytes) {
    std::vector<std::uint8_t> codes;
    const std::int64_t rows = std::int64_t{header.RowEnd} - header.RowStart + 1;
    // An empty row range succeeds with no codes; nullopt is kept for codes that do not fit.
    if (rows <= 0) return codes;
    if (static_cast<std::uint64_t>(rows) > maxBytes) return std::nullopt;  // a row end per row at the least
    RowEncoder encoder(picture, codes, maxBytes);
    // A 64-bit row can step past RowEnd even when that is the largest value its field can hold.
    for (std::int64_t row = header.RowStart; row <= header.RowEnd; ++row) {
        if (!encoder.Encode(row, header.ColStart, header.ColEnd)) return std::nullopt;
    }
    return codes;
}

// Cols and Rows hold the size less one, and ColStart lies one past ColEnd to mark an empty area.
// The casts keep 16 bits, so sizes must be checked first, as EncodePicture does.
PictureHeader EmptyPictureHeader(int width, int height) {
    PictureHeader header;
    header.Cols = static_cast<std::int16_t>(width - 1);
    header.Rows = static_cast<std::int16_t>(height - 1);
    header.ColStart = width;
    header.RowStart = 0;
    header.ColEnd = width - 1;
    header.RowEnd = height - 1;
    return header;
}

EncodedPicture EncodePicture(const IndexedSurface& picture) {
    const int width = picture.Width();
    const int height = picture.Height();
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
        throw QuilmarkError("a picture must be 1 to " + std::to_string(kMaxPictureSide) + " pixels wide and high, not " +
                            std::to_string(width) + " x " + std::to_string(height));
    }
    EncodedPicture encoded;
    encoded.Header = EmptyPictureHeader(width, height);
    const std::optional<PaintedBox> box = picture.PaintedBoundingBox();
    if (!box) return encoded;
    // Only the painted area narrows; Cols and Rows keep the full size. The decoder starts each row
    // at ColStart, so a left margin shared by all rows costs no skips.
    encoded.Header.ColStart = box->ColStart;
    encoded.Header.RowStart = box->RowStart;
    encoded.Header.ColEnd = box->ColEnd;
    encoded.Header.RowEnd = box->RowEnd;
    // With SIZE_MAX as the limit no row can run out of room, so the result always holds a value.
    encoded.Codes = *EncodeCodes(picture, encoded.Header, SIZE_MAX);
    return encoded;
}

// The table starts out as zeros and is filled in later through SetShpTableEntry, whose index must
// be below pictureCount.
std::vector<std::uint8_t> BlankShpEntryHead(std::size_t pictureCount, std::array<std::uint8_t, 4> tag) {
    std::vector<std::uint8_t> bytes(kShpHeaderSize + pictureCount * kShpTableEntrySize);
    std::copy(tag.begin(), tag.end(), bytes.begin());
    WriteInt32LE(bytes.data() + 4, static_cast<std::int32_t>(pictureCount));
    return bytes;
}

void SetShpTableEntry(std::vector<std::uint8_t>& head, std::size_t index, const ShpTableEntry& entry) {
    std::uint8_t* record = head.data() + kShpHeaderSize + index * kShpTableEntrySize;
    WriteInt32LE(record, entry.PictureOffset);
    WriteInt32LE(record + 4, entry.SecondOffset);
}

std::vector<std::uint8_t> BuildShpEntry(const std::vector<EncodedPicture>& pictures, std::array<std::uint8_t, 4> tag) {
    std::vector<std::uint8_t> bytes = BlankShpEntryHead(pictures.size(), tag);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The head already has its full size, so the current length is the offset from the entry's
        // start at which this picture's header will lie. It must be taken before the header is
        // appended.
        SetShpTableEntry(bytes, i, {static_cast<std::int32_t>(bytes.size()), pictures[i].SecondOffset});
        const EncodedPicture& picture = pictures[i];
        const auto header = EncodePictureHeader(picture.Header);
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), picture.Codes.begin(), picture.Codes.end());
    }
    return bytes;
}

}  // namespace quilmark
