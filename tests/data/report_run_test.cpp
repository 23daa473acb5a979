/*
 * Checks, without any file, how the race table's slots start, end and clear, and how the fields of
 * a horse summary are unpacked from raw bytes that mix big-endian and little-endian order.
 */
#include "data/report_run.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace stalvo {
namespace {

TEST(RaceTable, SixteenSlotsOfSixtyFourZeroBytes) {
    RaceTable table;
    EXPECT_EQ(sizeof(table.entries), 1024u);
    for (std::size_t i = 0; i < kRaceTableSlots; ++i) {
        EXPECT_TRUE(table.SlotEnds(i)) << i;
        for (std::uint8_t b : table.Slot(i)) {
            ASSERT_EQ(b, 0);
        }
    }
    EXPECT_THROW(table.Slot(16), std::out_of_range);
    EXPECT_THROW(table.SlotEnds(16), std::out_of_range);
}

TEST(RaceTable, ASlotEndsOnlyWhenItsKeyIsZero) {
    for (std::size_t byte = 0; byte < 8; ++byte) {
        // A fresh table for each byte keeps earlier marks out: bytes 0 to 3 are the key, so a slot
        // with only byte 4 or later set still ends.
        RaceTable table;
        table.Slot(3)[byte] = 0x01;
        EXPECT_EQ(table.SlotEnds(3), byte >= 4) << byte;
    }
    RaceTable table;
    table.Slot(1).fill(0xAA);
    table.Clear();
    EXPECT_TRUE(table.SlotEnds(1));
    EXPECT_EQ(table.Slot(1)[63], 0);
}

TEST(HorseSummary, Fields) {
    const struct {
        Record<4> latestKey;
        std::uint8_t trainerLow, trainerHigh, horseByte;
        DayNumber latest;
        std::uint16_t trainer;
        unsigned foaling;
        bool mark;
    } cases[] = {
        {{0x3E, 0xE9, 0x08, 0xE3}, 0x34, 0x12, 38, 16105, 0x1234, 38, false},
        {{0x00, 0x00, 0x00, 0x00}, 0xFF, 0xFF, 0xFF, 0, 0x7FFF, 127, true},
        {{0xFF, 0xFE, 0x00, 0x00}, 0x00, 0x80, 0x80, 0xFFFE, 0, 0, true},
    };
    for (const auto& c : cases) {
        HorseSummaryRecord summary{};
        // The day is the key's first two bytes, high byte first: 0x3E, 0xE9 gives 16105.
        CopyBytes(c.latestKey, 0, summary, 20, 4);
        // The trainer code is stored low byte first and loses its top bit, so 0xFFFF reads as
        // 0x7FFF and 0x8000 as 0.
        summary[24] = c.trainerLow;
        summary[25] = c.trainerHigh;
        // The foaling offset takes the low seven bits: 0xFF gives 127, 0x80 gives 0.
        summary[31] = c.horseByte;
        EXPECT_EQ(SummaryLatestDay(summary), c.latest);
        EXPECT_EQ(SummaryTrainerCode(summary), c.trainer);
        EXPECT_EQ(SummaryFoalingOffset(summary), c.foaling);
        EXPECT_EQ(SummaryMark(summary), c.mark);
    }
}

}  // namespace
}  // namespace stalvo
