/*
 * Covers the arithmetic behind the printed figures and the four-character class codes. TableOf
 * writes race values into a raw table, ComputeFigurePar averages those of the first three slots,
 * and FigureScale maps that average to the par. The usual distance comes from the same three
 * races.
 */
#include "report/figures.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/bytes.h"

namespace stalvo {
namespace {

TEST(FigureScale, TableOfValues) {
    // The figure is (x + 80) / 4 with the fraction dropped, held to 0 to 60: 3 gives 83 / 4 = 20
    // and 4 gives 21. INT_MAX is included because adding 80 to it would overflow an int, so the
    // upper bound must apply before the sum.
    const struct {
        int x;
        int figure;
    } cases[] = {{-81, 0},  {-80, 0},  {-77, 0},        {-76, 1},     {0, 20},
                 {159, 59}, {160, 60}, {255 + 120, 60}, {INT_MIN, 0}, {INT_MAX, 60},
                 {-200, 0}, {-84, 0},  {3, 20},         {4, 21}};
    for (const auto& c : cases) {
        EXPECT_EQ(FigureScale(c.x), c.figure) << c.x;
    }
}

struct Race {
    std::uint16_t yards;
    // Bytes 0 to 240 stand for -120 to +120, so 120 is zero. Bytes from 241 up carry no value and
    // are left out of the average.
    std::uint8_t v1, v2, v3;  // biased race values
};

RaceTable TableOf(const std::vector<Race>& races) {
    RaceTable table;
    for (std::size_t i = 0; i < races.size(); ++i) {
        // Slots count from 1. Position decides which races are averaged: the keys written here
        // rise with the slot number, yet slots 4 and 5 are still ignored.
        RaceEntry& slot = table.Slot(i + 1);
        PutBigEndian16(slot, 0, static_cast<std::uint16_t>(16105 + i));  // a race key
        PutLittleEndian16(slot, 4, races[i].yards);
        PutByte(slot, 29, races[i].v1);
        PutByte(slot, 30, races[i].v2);
        PutByte(slot, 31, races[i].v3);
    }
    return table;
}

constexpr std::uint8_t kNone = 241;

TEST(ComputeFigurePar, AveragesTheThreeNewestRaces) {
    // A race of 1760 yards or more counts as a route. The usual distance is 1760 only when routes
    // outnumber sprints, and a tie or an empty table gives 1320. For the par, 130, 131 and 132
    // average +11, and (11 + 80) / 4 gives 22. Without any value the average is 0 and the par 20.
    const struct {
        const char* what;
        std::vector<Race> races;
        int par;
        std::uint16_t usual;
    } cases[] = {
        {"no races", {}, 20, 1320},
        {"no values", {{1320, kNone, 255, 250}, {1760, 241, 241, 241}}, 20, 1320},
        {"10, 11, 12 average 11", {{1320, 130, 131, 132}}, 22, 1320},
        {"one race at a mile", {{1760, 120, 120, 120}}, 20, 1760},
        {"just under a mile", {{1759, 120, 120, 120}}, 20, 1320},
        {"two sprints, one route",
         {{1320, 120, 120, 120}, {1100, 120, 120, 120}, {1980, 120, 120, 120}},
         20,
         1320},
        {"one sprint, two routes",
         {{1320, 120, 120, 120}, {1760, 120, 120, 120}, {1980, 120, 120, 120}},
         20,
         1760},
        {"a tie", {{1320, 120, 120, 120}, {1760, 120, 120, 120}}, 20, 1320},
        {"no-value bytes skipped", {{1320, 200, kNone, 255}}, 40, 1320},
        {"lowest and highest", {{1320, 0, 0, 0}, {1320, 240, 240, 240}}, 20, 1320},
        {"all lowest", {{1320, 0, 0, 0}}, 0, 1320},
        {"all highest", {{1320, 240, 240, 240}}, 50, 1320},
        {"a fourth race changes nothing",
         {{1320, 140, 140, 140},
          {1320, 140, 140, 140},
          {1760, 140, 140, 140},
          {1760, 0, 0, 0},
          {1760, 0, 0, 0}},
         25,
         1320},
    };
    for (const auto& c : cases) {
        const FigurePar result = ComputeFigurePar(TableOf(c.races));
        EXPECT_EQ(result.par, c.par) << c.what;
        EXPECT_EQ(result.usualDistance, c.usual) << c.what;
    }
}

TEST(ComputeFigurePar, ExactHalvesGoToTheEvenNeighbour) {
    // The sum runs over the single values of all counted races, not over averages per race: +3 and
    // +4 from two races give 7 / 2 = 3.5, so 4. Plain integer division would fail the negative
    // rows, as it turns -2/3 into 0 where -1 is wanted.
    const struct {
        const char* what;
        std::vector<Race> races;
        int average;
    } cases[] = {
        {"-0.5 gives 0", {{1320, 120, 119, kNone}}, 0},
        {"-2.5 gives -2", {{1320, 118, 117, kNone}}, -2},
        {"-1.5 gives -2", {{1320, 119, 118, kNone}}, -2},
        {"-3.5 gives -4", {{1320, 117, 116, kNone}}, -4},
        {"0.5 gives 0", {{1320, 120, 121, kNone}}, 0},
        {"1.5 gives 2", {{1320, 121, 122, kNone}}, 2},
        {"2.5 gives 2", {{1320, 122, 123, kNone}}, 2},
        {"3.5 gives 4", {{1320, 123, 124, kNone}}, 4},
        {"-1/3 gives 0", {{1320, 120, 120, 119}}, 0},
        {"-2/3 gives -1", {{1320, 120, 119, 119}}, -1},
        {"5/3 gives 2", {{1320, 121, 122, 122}}, 2},
        {"-119.5 gives -120", {{1320, 0, 1, kNone}}, -120},
        {"over two races: 7 / 2 gives 4",
         {{1320, 123, kNone, kNone}, {1320, 124, kNone, kNone}},
         4},
    };
    for (const auto& c : cases) {
        const FigurePar result = ComputeFigurePar(TableOf(c.races));
        EXPECT_EQ(result.average, c.average) << c.what;
        EXPECT_EQ(result.par, FigureScale(c.average)) << c.what;
    }
}

TEST(ClassCode, TableOfCodes) {
    // Bit 0 gives an M code and comes before bit 1, so 0x03 with 12 is "M12 ". With bits 0 to 2
    // clear, bits 3 and 4 choose A, H or S and bits 5 to 7 hold a digit: 0x48 has 1 and 2, hence
    // "A2  ". H shows no digit, even for 0xF0. Amounts keep their first three digits, so 16383
    // prints as 163 and the code stays four characters wide.
    const struct {
        std::uint8_t classByte;
        std::uint16_t amount;  // the amount, before the shift into the word
        const char* code;
    } cases[] = {
        {0x01, 25, "M25 "}, {0x09, 25, "MSW "},    {0x81, 0, "MSW "},     {0x05, 7, "M7  "},
        {0x02, 40, "H40 "}, {0x48, 0, "A2  "},     {0x08, 0, "A   "},     {0x10, 0, "H   "},
        {0x18, 0, "S   "},  {0x78, 0, "S3  "},     {0x00, 16383, "C163"}, {0x00, 0, "C0  "},
        {0xE8, 99, "A7  "}, {0x03, 12, "M12 "},    {0x06, 1234, "H123"},  {0x04, 5, "C5  "},
        {0xF0, 5, "H   "},  {0x01, 16383, "M163"},
    };
    for (const auto& c : cases) {
        // Setting both low bits proves that they do not leak into the amount. 16383 is the largest
        // amount that fits, and it fills the word to 0xFFFF.
        const auto word = static_cast<std::uint16_t>((c.amount << 2) | 0x03u);  // bits 0–1 ignored
        EXPECT_EQ(ClassCode(c.classByte, word), c.code) << int{c.classByte} << " " << c.amount;
    }
    EXPECT_EQ(ClassCode(0x01, 0x0064), "M25 ");  // amount bytes 0x64 0x00
}

}  // namespace
}  // namespace stalvo
