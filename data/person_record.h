// The records of the jockey and trainer pairs: <name>.IDX's 32-byte person record (the name in
// 48 codes of 5 bits) and <name>.MAP's 2-byte record (code → index record number, 0 for no name).
#pragma once

#include <array>
#include <cstddef>

#include "common/bytes.h"

namespace stalvo {

inline constexpr std::size_t kPersonRecordSize = 32;
inline constexpr std::size_t kPersonMapRecordSize = 2;
using PersonRecord = Record<kPersonRecordSize>;

// Bytes 0–29: the name's 48 codes; the first 32 are decoded and 16 zero bytes fill the text.
inline constexpr std::size_t kPersonNameCodes = 48;
inline constexpr std::size_t kPersonPackedNameBytes = 30;
inline constexpr std::size_t kPersonDecodedLength = 32;
inline constexpr std::size_t kPersonTextLength = 48;

// A caller's buffer for one name text.
using PersonTextBuffer = std::array<char, kPersonTextLength>;

}  // namespace stalvo
