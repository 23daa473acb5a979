// Bounds-checked field access over fixed-layout byte records.
//
// Every multi-byte field of a data file is read through these helpers, never through a struct
// cast. An offset outside the record is a programming error and throws std::out_of_range, so a
// wrong layout constant fails loudly instead of reading past a buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace stalvo {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

template <std::size_t N>
using Record = std::array<std::uint8_t, N>;

inline void CheckRange(std::size_t size, std::size_t offset, std::size_t width) {
    if (offset > size || width > size - offset) {
        throw std::out_of_range("record field outside the record");
    }
}

inline std::uint8_t Byte(Bytes record, std::size_t offset) {
    CheckRange(record.size(), offset, 1);
    return record[offset];
}

inline std::uint16_t BigEndian16(Bytes record, std::size_t offset) {
    CheckRange(record.size(), offset, 2);
    return static_cast<std::uint16_t>((record[offset] << 8) | record[offset + 1]);
}

inline std::uint16_t LittleEndian16(Bytes record, std::size_t offset) {
    CheckRange(record.size(), offset, 2);
    return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}

inline std::uint32_t LittleEndian32(Bytes record, std::size_t offset) {
    CheckRange(record.size(), offset, 4);
    return static_cast<std::uint32_t>(record[offset]) |
           (static_cast<std::uint32_t>(record[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(record[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(record[offset + 3]) << 24);
}

inline void PutByte(MutableBytes record, std::size_t offset, std::uint8_t value) {
    CheckRange(record.size(), offset, 1);
    record[offset] = value;
}

inline void PutBigEndian16(MutableBytes record, std::size_t offset, std::uint16_t value) {
    CheckRange(record.size(), offset, 2);
    record[offset] = static_cast<std::uint8_t>(value >> 8);
    record[offset + 1] = static_cast<std::uint8_t>(value);
}

inline void PutLittleEndian16(MutableBytes record, std::size_t offset, std::uint16_t value) {
    CheckRange(record.size(), offset, 2);
    record[offset] = static_cast<std::uint8_t>(value);
    record[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutLittleEndian32(MutableBytes record, std::size_t offset, std::uint32_t value) {
    CheckRange(record.size(), offset, 4);
    for (std::size_t i = 0; i < 4; ++i) {
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Copies `width` bytes from one record into another, both ranges checked.
inline void CopyBytes(Bytes from, std::size_t fromOffset, MutableBytes to, std::size_t toOffset,
                      std::size_t width) {
    CheckRange(from.size(), fromOffset, width);
    CheckRange(to.size(), toOffset, width);
    for (std::size_t i = 0; i < width; ++i) {
        to[toOffset + i] = from[fromOffset + i];
    }
}

}  // namespace stalvo
