// The records of the horse pair: HORSE.IDX's 32-byte horse record (record 0 holds the two runs'
// counts instead) and HORSE.MAP's 4-byte record, of which only the header is read. A report
// run's horse summary has the horse record's layout, with the typed name in bytes 0–19.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/bytes.h"

namespace stalvo {

inline constexpr std::size_t kHorseRecordSize = 32;
inline constexpr std::size_t kHorseMapRecordSize = 4;
using HorseRecord = Record<kHorseRecordSize>;

// Bytes 0–15: the name, 24 characters of 5-bit codes, most significant bit first.
inline constexpr std::size_t kHorseNameLength = 24;
inline constexpr std::size_t kHorsePackedNameBytes = 16;
// Bytes 0–19 of a horse summary: the name as typed, fitted.
inline constexpr std::size_t kSummaryNameLength = 20;
// Bytes 20–23: the chart key of the horse's latest race.
inline constexpr std::size_t kLatestKeyOffset = 20;
// Bytes 24–25: the trainer word (bits 0–14 the trainer's code); 26–27: carried.
inline constexpr std::size_t kTrainerFieldsOffset = 24;
inline constexpr std::size_t kTrainerFieldsWidth = 4;
// Byte 31: bits 0–6 the foaling year − 1980, bit 7 the mark bit.
inline constexpr std::size_t kHorseByteOffset = 31;
inline constexpr int kFoalingYearBase = 1980;
inline constexpr std::uint8_t kFoalingOffsetMask = 0x7F;
inline constexpr std::uint8_t kHorseMarkBit = 0x80;

}  // namespace stalvo
