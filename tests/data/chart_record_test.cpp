/*
 * Pins the bit layout of the packed chart data by running raw bytes with known meanings through
 * the decoders. Keys are also packed again with MakeChartKey, so both directions must agree. The
 * field offsets are checked by writing at literal positions and reading through the named
 * constants, which catches a moved constant that a round trip through the same name would miss.
 * Reads that do not fit in the bytes given must throw.
 */
#include "data/chart_record.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace stalvo {
namespace {

TEST(BiasedValue, TableOfBytes) {
    // Up to 240 the value is the byte less 120, so 120 gives 0 and 240 gives 120. The samples
    // above that give 255, which equals kNoValue and must be tested for before the result is used
    // as a number.
    const struct {
        std::uint8_t biased;
        int value;
    } cases[] = {{0, -120},  {1, -119},  {119, -1},  {120, 0},  {121, 1},
                 {240, 120}, {241, 255}, {250, 255}, {255, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(BiasedValue(c.biased), c.value) << int{c.biased};
    }
    EXPECT_EQ(kNoValue, 255);
}

// A key is 16 bits of day, 6 of track, 5 of race and 5 of entry, high byte first, so comparing
// bytes orders keys by day, then track, race and entry. The race number straddles the last two
// bytes, which is why race 31 alone is 03 E0.
TEST(ChartKey, DecodesItsParts) {
    const struct {
        Record<4> bytes;
        DayNumber day;
        unsigned track, race, entry;
    } cases[] = {
        // Day 16105, Aqueduct (2), race 7, entry 3: 0x3EE9, 000010 00111 00011.
        {{0x3E, 0xE9, 0x08, 0xE3}, 16105, 2, 7, 3},
        {{0x00, 0x00, 0x00, 0x00}, 0, 0, 0, 0},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF, 63, 31, 31},
        {{0x00, 0x01, 0xFC, 0x00}, 1, 63, 0, 0},
        {{0x12, 0x34, 0x03, 0xE0}, 0x1234, 0, 31, 0},
        {{0x80, 0x00, 0x00, 0x1F}, 0x8000, 0, 0, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyDay(c.bytes), c.day);
        EXPECT_EQ(KeyTrack(c.bytes), c.track);
        EXPECT_EQ(KeyRace(c.bytes), c.race);
        EXPECT_EQ(KeyEntry(c.bytes), c.entry);
        EXPECT_EQ(MakeChartKey(c.day, c.track, c.race, c.entry), c.bytes);
        ChartKey race = c.bytes;
        // The top three bits of the last byte belong to the race number and must stay; the low
        // five are the entry. 0xE3 becomes 0xE0.
        race[3] = static_cast<std::uint8_t>(race[3] & 0xE0);
        EXPECT_EQ(RaceKeyOf(c.bytes), race);
    }
}

TEST(ChartKey, AtAnOffsetWithinARecord) {
    ChartRecord entry{};
    // The two keys differ in every part, so a reader that ignored its offset would return the
    // wrong one.
    const ChartKey start = MakeChartKey(16105, 5, 9, 1);
    const ChartKey previous = MakeChartKey(16090, 39, 4, 12);
    CopyBytes(start, 0, entry, 0, 4);
    CopyBytes(previous, 0, entry, kPreviousKeyOffset, 4);
    EXPECT_EQ(KeyDay(entry, kPreviousKeyOffset), 16090);
    EXPECT_EQ(KeyTrack(entry, kPreviousKeyOffset), 39u);
    EXPECT_EQ(KeyRace(entry, kPreviousKeyOffset), 4u);
    EXPECT_EQ(KeyEntry(entry, kPreviousKeyOffset), 12u);
    EXPECT_EQ(KeyEntry(entry), 1u);
    EXPECT_FALSE(KeyIsNone(entry, kPreviousKeyOffset));
    for (std::size_t i = 4; i < 8; ++i)
        entry[i] = 0xFF;
    EXPECT_TRUE(KeyIsNone(entry, kPreviousKeyOffset));
    // One byte other than 0xFF is enough to make it a key again: all four must be 0xFF for none.
    entry[7] = 0xFE;
    EXPECT_FALSE(KeyIsNone(entry, kPreviousKeyOffset));
    // Fields beyond the record are refused, not read.
    EXPECT_THROW(KeyDay(entry, 31), std::out_of_range);
    // These two need four bytes, so 28 is the last offset that fits a 32-byte record; the day
    // needs two and may start at 30.
    EXPECT_THROW(KeyIsNone(entry, 29), std::out_of_range);
    EXPECT_THROW(RaceKeyOf(entry, 30), std::out_of_range);
}

// A part too large is masked to its width and does not spill into its neighbour: 66 becomes track
// 2, 39 race 7, 35 entry 3. Nothing is reported, so the caller must keep parts in range to get the
// key it means.
TEST(ChartKey, MakeKeepsTheLowBitsOfEachPart) {
    EXPECT_EQ(MakeChartKey(1, 64 + 2, 32 + 7, 32 + 3), MakeChartKey(1, 2, 7, 3));
}

// Surface is bits 0-1, condition bits 2-4 and the star bit 5. The turf flag is bit 0, shared with
// the surface code, so odd surface codes have it set. Bits 6-7 are ignored, as 0xC2 shows.
TEST(CourseByte, Fields) {
    const struct {
        std::uint8_t course;
        unsigned surface, turf, condition;
        bool star;
    } cases[] = {
        {0x05, 1, 1, 1, false}, {0x0C, 0, 0, 3, false}, {0x21, 1, 1, 0, true},
        {0x00, 0, 0, 0, false}, {0x1F, 3, 1, 7, false}, {0xC2, 2, 0, 0, false},
        {0xFF, 3, 1, 7, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SurfaceCode(c.course), c.surface) << int{c.course};
        EXPECT_EQ(TurfFlag(c.course), c.turf) << int{c.course};
        EXPECT_EQ(ConditionIndex(c.course), c.condition) << int{c.course};
        EXPECT_EQ(StarFlag(c.course), c.star) << int{c.course};
    }
}

// Unlike the day in a key, the low byte comes first: E0 06 is 0x06E0, 1760 yards.
TEST(RaceRecord, DistanceIsLittleEndianYards) {
    const struct {
        std::uint8_t low, high;
        std::uint16_t yards;
    } cases[] = {{0xE0, 0x06, 1760}, {0x28, 0x05, 1320}, {0x00, 0x00, 0}, {0xFF, 0xFF, 65535}};
    for (const auto& c : cases) {
        ChartRecord race{};
        race[kDistanceOffset] = c.low;
        race[kDistanceOffset + 1] = c.high;
        EXPECT_EQ(Distance(race), c.yards);
    }
    // The bound is that of the bytes passed in, not of a full record, so a shortened view is
    // refused too.
    EXPECT_THROW(Distance(Bytes(ChartRecord{}).first(5)), std::out_of_range);
}

// M is bit 0, H bit 1, kind bits 3-4 and level bits 5-7; bit 2 is ignored, as 0x04 shows. 0x48 is
// 010 01 000, so level 2 and kind 1.
TEST(ClassByte, Fields) {
    const struct {
        std::uint8_t classByte;
        bool m, h;
        unsigned kind, level;
    } cases[] = {
        {0x01, true, false, 0, 0},  {0x02, false, true, 0, 0},  {0x48, false, false, 1, 2},
        {0x10, false, false, 2, 0}, {0x78, false, false, 3, 3}, {0x04, false, false, 0, 0},
        {0xFF, true, true, 3, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassM(c.classByte), c.m) << int{c.classByte};
        EXPECT_EQ(ClassH(c.classByte), c.h) << int{c.classByte};
        EXPECT_EQ(ClassKind(c.classByte), c.kind) << int{c.classByte};
        EXPECT_EQ(ClassLevel(c.classByte), c.level) << int{c.classByte};
    }
    ChartRecord closing{};
    closing[kClassAmountOffset] = 0x64;
    closing[kClassAmountOffset + 1] = 0x00;
    EXPECT_EQ(ClassAmount(LittleEndian16(closing, kClassAmountOffset)), 25u);
    // The amount is the word without its two low bits: 0x0064 is 100 and gives 25, while 3 gives
    // 0.
    EXPECT_EQ(ClassAmount(0xFFFF), 16383u);
    EXPECT_EQ(ClassAmount(0x0003), 0u);
}

// Records laid out byte by byte at the offsets of the chart record, read through the names.
TEST(ChartRecord, FieldOffsets) {
    ChartRecord race{};
    race[6] = 0x0C;
    race[28] = 5;
    race[29] = 130;
    EXPECT_EQ(ConditionIndex(Byte(race, kCourseOffset)), 3u);
    EXPECT_EQ(Byte(race, kEntryCountOffset), 5);
    EXPECT_EQ(BiasedValue(Byte(race, kRaceValue1Offset)), 10);

    ChartRecord entry{};
    entry[4] = 0x3E;
    entry[5] = 0xE9;
    entry[12] = 0x34;
    entry[13] = 0x92;  // bit 15 is not part of the trainer code
    entry[14] = 0x21;
    entry[15] = 0xC3;  // bits 14-15 are not part of the jockey code
    entry[27] = 9;
    entry[31] = 0;
    EXPECT_EQ(KeyDay(entry, kPreviousKeyOffset), 16105);
    // The bytes 34 92 make 0x9234, and the mask takes off bit 15. A reader that left out the mask
    // would get a different code.
    EXPECT_EQ(LittleEndian16(entry, kTrainerWordOffset) & 0x7FFF, 0x1234);
    EXPECT_EQ(LittleEndian16(entry, kJockeyWordOffset) & 0x3FFF, 0x0321);
    EXPECT_EQ(Byte(entry, kMarginOffset), 9);
    // A zero byte is the lowest value, not a missing one, so a field left at zero reads as -120.
    EXPECT_EQ(BiasedValue(Byte(entry, kRunnerValue4Offset)), -120);

    ChartRecord closing{};
    closing[8] = 0x48;
    closing[10] = 0x64;
    EXPECT_EQ(ClassLevel(Byte(closing, kClassByteOffset)), 2u);
    EXPECT_EQ(ClassAmount(LittleEndian16(closing, kClassAmountOffset)), 25u);
}

}  // namespace
}  // namespace stalvo
