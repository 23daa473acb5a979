/*
 * Packs and unpacks the bit fields of chart keys, race records and class bytes, without any state.
 * Since a key is stored high byte first, comparing its bytes in order sorts by day, then track,
 * race and entry.
 */
#include "data/chart_record.h"

namespace stalvo {

int BiasedValue(std::uint8_t biased) {
    // 0 gives -120, 120 gives 0 and 240 gives 120, so 255 can't be mistaken for a real value.
    return biased <= 240 ? biased - 120 : kNoValue;
}

DayNumber KeyDay(Bytes record, std::size_t offset) {
    return BigEndian16(record, offset);
}

unsigned KeyTrack(Bytes record, std::size_t offset) {
    return Byte(record, offset + 2) >> 2;
}

unsigned KeyRace(Bytes record, std::size_t offset) {
    // The race number straddles two bytes, hence the 16-bit read.
    return (BigEndian16(record, offset + 2) >> 5) & 0x1Fu;
}

unsigned KeyEntry(Bytes record, std::size_t offset) {
    return Byte(record, offset + 3) & 0x1Fu;
}

ChartKey MakeChartKey(DayNumber day, unsigned track, unsigned race, unsigned entry) {
    ChartKey key{};
    PutBigEndian16(key, 0, day);
    // Track 5, race 9, entry 3 give 5120 + 288 + 3 = 0x1523. The masks keep a number too large out
    // of its neighbour's bits: race 32 becomes 0.
    PutBigEndian16(key, 2,
                   static_cast<std::uint16_t>(((track & 0x3Fu) << 10) | ((race & 0x1Fu) << 5) |
                                              (entry & 0x1Fu)));
    return key;
}

bool KeyIsNone(Bytes record, std::size_t offset) {
    CheckRange(record.size(), offset, kChartKeySize);
    for (std::size_t i = 0; i < kChartKeySize; ++i) {
        if (record[offset + i] != 0xFF) {
            return false;
        }
    }
    return true;
}

ChartKey RaceKeyOf(Bytes record, std::size_t offset) {
    ChartKey key{};
    CopyBytes(record, offset, key, 0, kChartKeySize);
    // Keeps the low three bits of the race number: 0x23 becomes 0x20.
    key[3] = static_cast<std::uint8_t>(key[3] & 0xE0u);
    return key;
}

std::uint16_t Distance(Bytes raceRecord) {
    return LittleEndian16(raceRecord, kDistanceOffset);
}

unsigned SurfaceCode(std::uint8_t courseByte) {
    return courseByte & 0x03u;
}
unsigned TurfFlag(std::uint8_t courseByte) {
    return courseByte & 0x01u;
}
unsigned ConditionIndex(std::uint8_t courseByte) {
    // Course byte 0x2D holds surface 1, condition 3 and the star.
    return (courseByte >> 2) & 0x07u;
}
bool StarFlag(std::uint8_t courseByte) {
    return (courseByte & 0x20u) != 0;
}

bool ClassM(std::uint8_t classByte) {
    return (classByte & 0x01u) != 0;
}
bool ClassH(std::uint8_t classByte) {
    return (classByte & 0x02u) != 0;
}
unsigned ClassKind(std::uint8_t classByte) {
    return (classByte >> 3) & 0x03u;
}
unsigned ClassLevel(std::uint8_t classByte) {
    return (classByte >> 5) & 0x07u;
}
unsigned ClassAmount(std::uint16_t amountWord) {
    // The low two bits are dropped: 4003 gives 1000.
    return amountWord >> 2;
}

}  // namespace stalvo
