/*
 * Builds and splits integers byte by byte with shifts, so the result does not depend on the
 * machine's byte order. Nothing checks lengths: the caller must provide four or two bytes.
 */
#pragma once

#include <cstdint>
#include <cstring>

namespace quilmark {

// Archive integers are little-endian two's complement; these read and write them from raw bytes
// without alignment assumptions.

inline std::int32_t ReadInt32LE(const std::uint8_t* bytes) {
    // Each byte is widened to unsigned first, so the shift by 24 cannot reach a sign bit. FE FF FF
    // FF gives 0xFFFFFFFE, which is -2.
    const std::uint32_t value = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    return static_cast<std::int32_t>(value);
}

inline std::int16_t ReadInt16LE(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(std::uint16_t{bytes[0]} | (std::uint16_t{bytes[1]} << 8));
}

inline void WriteInt32LE(std::uint8_t* bytes, std::int32_t value) {
    // Unsigned, so that each shift and narrowing simply picks out a byte, also for negative
    // values.
    const auto v = static_cast<std::uint32_t>(value);
    bytes[0] = static_cast<std::uint8_t>(v);
    bytes[1] = static_cast<std::uint8_t>(v >> 8);
    bytes[2] = static_cast<std::uint8_t>(v >> 16);
    bytes[3] = static_cast<std::uint8_t>(v >> 24);
}

inline void WriteInt16LE(std::uint8_t* bytes, std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<std::uint8_t>(v);
    bytes[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace quilmark
