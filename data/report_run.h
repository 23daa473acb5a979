// The working state of one report run: names, horse summary record, race table, dates and the
// open report file. It lives exactly as long as the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/day_number.h"

namespace stalvo {

class TextOut;

inline constexpr std::uint16_t RaceLimit = 7;

inline constexpr std::size_t kHorseSummarySize = 32;  // the horse record's size
inline constexpr std::size_t kRaceEntrySize = 64;
inline constexpr std::size_t kRaceTableSlots = 16;

// Horse summary record: the horse record's layout (data/horse_record.h), with the typed name in
// bytes 0–19.
using HorseSummaryRecord = Record<kHorseSummarySize>;
// Race entry: 0–31 race record with bytes 8–15 from the closing record; 32–63 the entry record.
using RaceEntry = Record<kRaceEntrySize>;

inline constexpr std::size_t kEntryHalf = 32;  // race-entry offset of the entry record

class RaceTable {
  public:
    // Not named `slots`: the windows' toolkit takes that word for a macro of its own.
    std::array<RaceEntry, kRaceTableSlots> entries{};

    RaceEntry& Slot(std::size_t i) { return entries.at(i); }
    const RaceEntry& Slot(std::size_t i) const { return entries.at(i); }
    // A slot whose first four bytes are zero ends the table for its readers.
    bool SlotEnds(std::size_t i) const;
    void Clear() { entries = {}; }
};

// Horse summary fields.
DayNumber SummaryLatestDay(const HorseSummaryRecord& summary);        // bytes 20–21, big-endian
std::uint16_t SummaryTrainerCode(const HorseSummaryRecord& summary);  // bytes 24–25 low 15 bits
unsigned SummaryFoalingOffset(const HorseSummaryRecord& summary);     // byte 31 bits 0–6
bool SummaryMark(const HorseSummaryRecord& summary);                  // byte 31 bit 7

struct ReportRun {
    std::string TypedName;    // capacity 255
    std::string CurrentName;  // capacity 31
    HorseSummaryRecord HorseSummary{};
    std::int32_t LookupResult = 0;
    std::int32_t RaceCount = 0;
    RaceTable Table;  // `RaceTable`
    DayNumber StartDay = 0;
    DayNumber TodayDay = 0;
    std::uint16_t ThisYear = 0;
    // The horse as it stood on the morning of this day, its starts before it only; none: today's.
    std::optional<DayNumber> BeforeDay;
    TextOut* ReportFile = nullptr;
};

inline constexpr std::size_t kTypedNameCapacity = 255;
inline constexpr std::size_t kCurrentNameCapacity = 31;

}  // namespace stalvo
