// Chart keys and the fields of 32-byte chart records and 64-byte race entries.
//
// A chart key is 4 bytes: a big-endian day number, then one big-endian 16-bit value of track
// number (bits 15–10), race number (bits 9–5) and entry number (bits 4–0).
#pragma once

#include <cstdint>

#include "common/bytes.h"
#include "common/day_number.h"

namespace stalvo {

inline constexpr std::size_t kChartRecordSize = 32;
inline constexpr std::size_t kChartKeySize = 4;
using ChartRecord = Record<kChartRecordSize>;
using ChartKey = Record<kChartKeySize>;

// A value from 0 to 240 stands for value − 120; 241 to 255 mean no value and give 255.
int BiasedValue(std::uint8_t biased);
inline constexpr int kNoValue = 255;

// --- chart key, at `offset` within a record ---
DayNumber KeyDay(Bytes record, std::size_t offset = 0);
unsigned KeyTrack(Bytes record, std::size_t offset = 0);  // 0–63
unsigned KeyRace(Bytes record, std::size_t offset = 0);   // 0–31
unsigned KeyEntry(Bytes record, std::size_t offset = 0);  // 0–31
ChartKey MakeChartKey(DayNumber day, unsigned track, unsigned race, unsigned entry);
bool KeyIsNone(Bytes record, std::size_t offset = 0);  // all four bytes 0xFF
// The key with its entry number (low 5 bits of byte 3) cleared.
ChartKey RaceKeyOf(Bytes record, std::size_t offset = 0);

// --- race record fields ---
inline constexpr std::size_t kDistanceOffset = 4;  // little-endian yards
inline constexpr std::size_t kCourseOffset = 6;
inline constexpr std::size_t kEntryCountOffset = 28;
// An entry number is 5 bits: a race's records past its 31st entry can be no runner of it.
inline constexpr unsigned kMostEntries = 31;
inline constexpr std::size_t kRaceValue1Offset = 29;  // 30, 31: race values 2 and 3

std::uint16_t Distance(Bytes raceRecord);
unsigned SurfaceCode(std::uint8_t courseByte);     // bits 0–1
unsigned TurfFlag(std::uint8_t courseByte);        // bit 0
unsigned ConditionIndex(std::uint8_t courseByte);  // bits 2–4
bool StarFlag(std::uint8_t courseByte);            // bit 5

// --- entry record fields ---
inline constexpr std::size_t kPreviousKeyOffset = 4;
inline constexpr std::size_t kTrainerWordOffset = 12;  // bits 0–14 trainer code
inline constexpr std::size_t kJockeyWordOffset = 14;   // bits 0–13 jockey code
inline constexpr std::size_t kMarginOffset = 27;       // quarter lengths; above 240: none
inline constexpr std::size_t kRunnerValue4Offset = 31;

// --- closing record fields (copied into bytes 8–15 of a race entry) ---
inline constexpr std::size_t kClassByteOffset = 8;
inline constexpr std::size_t kClassAmountOffset = 10;  // little-endian word, amount = word >> 2

bool ClassM(std::uint8_t classByte);             // bit 0
bool ClassH(std::uint8_t classByte);             // bit 1
unsigned ClassKind(std::uint8_t classByte);      // bits 3–4
unsigned ClassLevel(std::uint8_t classByte);     // bits 5–7
unsigned ClassAmount(std::uint16_t amountWord);  // word >> 2

}  // namespace stalvo
