// The encoder's codes are as short as the format allows: compared with a search that tries every
// code byte at every column of a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "sprite_fixtures.h"
#include "sprite/indexed_surface.h"
#include "sprite/shp_decoder.h"
#include "sprite/shp_encoder.h"

namespace quilmark {
namespace {

constexpr int kUnpainted = -1;
using Row = std::vector<int>;  // a palette index per column, or kUnpainted

// The fewest code bytes that paint exactly `row` from its first column on, the row end included.
std::size_t FewestRowBytes(const Row& row) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    const int width = static_cast<int>(row.size());
    const auto unpaintedFrom = [&](int from, int to) {
        return std::all_of(row.begin() + from, row.begin() + to, [](int pixel) { return pixel == kUnpainted; });
    };
    std::vector<std::size_t> cheapest(row.size() + 1, kNone);  // bytes to reach a column with all before it right
    cheapest[0] = 0;
    std::size_t best = kNone;
    for (int column = 0; column <= width; ++column) {
        const std::size_t here = cheapest[static_cast<std::size_t>(column)];
        if (here == kNone) continue;
        const auto reach = [&](int to, std::size_t bytes) {
            cheapest[static_cast<std::size_t>(to)] = std::min(cheapest[static_cast<std::size_t>(to)], here + bytes);
        };
        if (unpaintedFrom(column, width)) best = std::min(best, here + 1);  // code 0
        for (int code = 1; code < 256; ++code) {
            if (code == 1) {
                // A skip of 0 comes back to the same column; one past the row's end is no better than its end.
                for (int skip = 1; skip <= 255 && column + skip <= width; ++skip) {
                    if (unpaintedFrom(column, column + skip)) reach(column + skip, 2);
                }
                continue;
            }
            const int length = code % 2 == 0 ? code / 2 : (code - 1) / 2;
            if (column + length > width) continue;
            const auto first = row.begin() + column;
            const auto last = first + length;
            if (std::find(first, last, kUnpainted) != last) continue;
            if (code % 2 == 0) {
                if (std::all_of(first, last, [&](int pixel) { return pixel == *first; })) reach(column + length, 2);
            } else {
                reach(column + length, 1 + static_cast<std::size_t>(length));
            }
        }
    }
    return best;
}

IndexedSurface RowPicture(const Row& row) {
    IndexedSurface picture(static_cast<int>(row.size()), 1);
    for (std::size_t column = 0; column < row.size(); ++column) {
        if (row[column] != kUnpainted) picture.SetPixel(static_cast<int>(column), 0, static_cast<std::uint8_t>(row[column]));
    }
    return picture;
}

// Encodes the row from its first column, decodes it again and gives the code's length.
std::size_t EncodedRowBytes(const Row& row) {
    const IndexedSurface picture = RowPicture(row);
    const int width = static_cast<int>(row.size());
    const PictureHeader header = testing::Header(0, width - 1, 0, 0, width - 1, 0);
    const std::vector<std::uint8_t> codes = *EncodeCodes(picture, header, SIZE_MAX);
    IndexedSurface decoded(width, 1);
    const DecodeResult result = DecodePicture(header, codes, decoded);
    EXPECT_FALSE(result.CodesRanOut);
    EXPECT_EQ(result.BytesRead, codes.size());
    EXPECT_EQ(decoded, picture) << testing::PictureText(picture);
    return codes.size();
}

TEST(EncodeCodes, EveryShortRowTakesTheFewestBytes) {
    const int symbols[] = {kUnpainted, 5, 9};
    for (int width = 1; width <= 7; ++width) {
        Row row(static_cast<std::size_t>(width));
        int combinations = 1;
        for (int k = 0; k < width; ++k) combinations *= 3;
        for (int combination = 0; combination < combinations; ++combination) {
            for (int k = 0, rest = combination; k < width; ++k, rest /= 3) row[static_cast<std::size_t>(k)] = symbols[rest % 3];
            ASSERT_EQ(EncodedRowBytes(row), FewestRowBytes(row)) << testing::PictureText(RowPicture(row));
        }
    }
}

// Long rows cross the limits of one group: 127 pixels a run or literal, 255 columns a skip.
TEST(EncodeCodes, LongRowsTakeTheFewestBytes) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> length(1, 300), kind(0, 5), index(0, 2);
    for (int round = 0; round < 12; ++round) {
        Row row;
        while (row.size() < 1000) {
            const int what = kind(random);
            const int pixels = what == 5 ? length(random) / 20 + 1 : length(random);
            const int runIndex = index(random);
            for (int k = 0; k < pixels; ++k) {
                switch (what) {
                    case 0: row.push_back(kUnpainted); break;
                    case 1: row.push_back(runIndex); break;      // one index
                    case 2: row.push_back(index(random)); break;  // noise
                    case 3: row.push_back(k % 2 == 0 ? 3 : 4); break;  // no two neighbours alike
                    default: row.push_back(k % 2 == 0 ? runIndex : kUnpainted); break;
                }
            }
        }
        ASSERT_EQ(EncodedRowBytes(row), FewestRowBytes(row)) << round;
    }
}

// Stretches just below, at and just above the limits of one group, alone and between neighbours.
TEST(EncodeCodes, RowsAtTheGroupLimitsTakeTheFewestBytes) {
    for (int length : {126, 127, 128, 129, 253, 254, 255, 256, 257, 381, 382}) {
        for (int kind = 0; kind < 3; ++kind) {
            Row row = {8};
            for (int k = 0; k < length; ++k) row.push_back(kind == 0 ? kUnpainted : kind == 1 ? 7 : 3 + k % 2);
            for (const Row& variant : {row, Row(row.begin() + 1, row.end())}) {
                Row closed = variant;
                closed.push_back(8);
                ASSERT_EQ(EncodedRowBytes(closed), FewestRowBytes(closed)) << kind << " " << length;
                if (kind != 0) {
                    ASSERT_EQ(EncodedRowBytes(variant), FewestRowBytes(variant)) << kind << " " << length;
                }
            }
        }
    }
}

TEST(EncodeCodes, RowsOutsideThePictureAreRowEnds) {
    IndexedSurface picture(3, 2);
    picture.SetPixel(1, 0, 4);
    const std::vector<std::uint8_t> codes = *EncodeCodes(picture, testing::Header(1, 2, -2, -1, 5, 3), SIZE_MAX);
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{0, 1, 3, 2, 4, 0, 0, 0, 0}));
    EXPECT_FALSE(EncodeCodes(picture, testing::Header(1, 2, -2, -1, 5, 3), 8).has_value());
    EXPECT_FALSE(EncodeCodes(picture, testing::Header(1, 2, 0, -2147483647 - 1, 2, 2147483647), 1 << 20).has_value());
    EXPECT_TRUE(EncodeCodes(picture, testing::Header(1, 2, 0, 5, 2, 4), 0)->empty());
}

}  // namespace
}  // namespace quilmark
