/*
 * Reads single fields out of the packed horse summary record by offset and mask, and tests for the
 * race table's end slot, changing nothing.
 */
#include "data/report_run.h"

#include "data/horse_record.h"

namespace stalvo {

bool RaceTable::SlotEnds(std::size_t i) const {
    const RaceEntry& slot = Slot(i);
    return slot[0] == 0 && slot[1] == 0 && slot[2] == 0 && slot[3] == 0;
}

DayNumber SummaryLatestDay(const HorseSummaryRecord& summary) {
    return BigEndian16(summary, kLatestKeyOffset);
}

std::uint16_t SummaryTrainerCode(const HorseSummaryRecord& summary) {
    // The top bit does not belong to the code: 0x8005 and 0x0005 both give 5.
    return static_cast<std::uint16_t>(LittleEndian16(summary, kTrainerFieldsOffset) & 0x7FFFu);
}

unsigned SummaryFoalingOffset(const HorseSummaryRecord& summary) {
    return Byte(summary, kHorseByteOffset) & kFoalingOffsetMask;
}

bool SummaryMark(const HorseSummaryRecord& summary) {
    return (Byte(summary, kHorseByteOffset) & kHorseMarkBit) != 0;
}

}  // namespace stalvo
