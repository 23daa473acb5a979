/*
 * Checks the lines of the report block one part at a time: a race line's columns, the layoff lines
 * that follow from its day count, and the box that places the figure against the par. Tables of
 * cases drive the tests. Most build a RaceSpec, turn it into an entry with MakeEntry and compare
 * the text that RaceLine returns, while the box and the layoff limit are tested by direct calls.
 * Expected pictures are drawn in UTF-8 and pass through FromDrawing first, because the report
 * holds single code page 437 bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "common/text_out.h"
#include "report/block.h"
#include "tests/report/block_fixture.h"

namespace stalvo {
namespace {

using testing::FromDrawing;
using testing::HorseSpec;
using testing::MakeEntry;
using testing::MakeTable;
using testing::MapNames;
using testing::RaceSpec;

const std::string kUnknown14(14, '\x7F');

// Columns are counted from 1, as on the report.
std::string Columns(const std::string& line, std::size_t first, std::size_t count) {
    // The test before substr matters, since substr throws when it starts past the end. A line that
    // ends inside the field gives a shorter text, so the comparison fails and shows what was
    // there.
    return first - 1 <= line.size() ? line.substr(first - 1, count) : "<short line>";
}

// Distances are yards at 220 to the furlong, rounded half up to a tenth: 1331 / 220 is 6.05 and
// prints 6.1, while 1330 / 220 is 6.045 and prints 6.0. The digit after the point of a margin
// counts quarters, so 9 is two wholes and one quarter, 2.1, and values above 240 print a dash. A
// previous day one after the race gives -1, which wraps to 65535 in 16 bits and is capped at 999.
TEST(RaceLine, Fields) {
    const FigurePar par{40, 1320};
    const struct {
        const char* what;
        std::function<void(RaceSpec&)> change;
        std::size_t column;
        std::string text;
    } cases[] = {
        {"day count", [](RaceSpec& r) { r.previousDay = r.day - 28; }, 1, " 28 "},
        {"no earlier start", [](RaceSpec& r) { r.previousDay = 0xFFFF; }, 1, "  - "},
        {"999 days", [](RaceSpec& r) { r.previousDay = r.day - 999; }, 1, "999 "},
        {"1000 days capped", [](RaceSpec& r) { r.previousDay = r.day - 1000; }, 1, "999 "},
        {"previous after the race wraps", [](RaceSpec& r) { r.previousDay = r.day + 1; }, 1,
         "999 "},
        {"label",
         [](RaceSpec& r) {
             r.day = 16105;
             r.race = 7;
             r.track = 5;
         },
         5, "01Jan18- 7Bel "},
        {"race 10, no track",
         [](RaceSpec& r) {
             // Race 10 fills both places of the race number and track 0 prints as 000, which
             // together give "-10000".
             r.race = 10;
             r.track = 0;
         },
         12, "-10000 "},
        {"dirt fast", [](RaceSpec& r) { r.course = 0x00; }, 19, "fast "},
        {"dirt mud", [](RaceSpec& r) { r.course = 0x0C; }, 19, "mud  "},
        {"turf good", [](RaceSpec& r) { r.course = 0x05; }, 19, "good "},
        {"turf soft", [](RaceSpec& r) { r.course = 0x0D; }, 19, "soft "},
        {"six furlongs", [](RaceSpec& r) { r.distance = 1320; }, 24, " 6.0 "},
        {"1331 yards round half up", [](RaceSpec& r) { r.distance = 1331; }, 24, " 6.1 "},
        {"1330 yards", [](RaceSpec& r) { r.distance = 1330; }, 24, " 6.0 "},
        {"ten furlongs", [](RaceSpec& r) { r.distance = 2200; }, 24, "10.0 "},
        {"0 yards", [](RaceSpec& r) { r.distance = 0; }, 24, " 0.0 "},
        {"21989 yards widens", [](RaceSpec& r) { r.distance = 21989; }, 24, "100.0 "},
        {"65535 yards", [](RaceSpec& r) { r.distance = 65535; }, 24, "297.9 "},
        {"turf mark", [](RaceSpec& r) { r.course = 0x01; }, 28, "T"},
        {"star mark", [](RaceSpec& r) { r.course = 0x21; }, 28, "*"},
        {"winner", [](RaceSpec& r) { r.entry = 1; }, 29, "  1+"},
        {"second", [](RaceSpec& r) { r.entry = 2; }, 29, "  2-"},
        {"entry 30", [](RaceSpec& r) { r.entry = 30; }, 29, " 30-"},
        {"entry 0", [](RaceSpec& r) { r.entry = 0; }, 29, "   -"},
        {"entry 31", [](RaceSpec& r) { r.entry = 31; }, 29, "   -"},
        {"margin 9", [](RaceSpec& r) { r.margin = 9; }, 33, " 2.1 "},
        {"margin 0", [](RaceSpec& r) { r.margin = 0; }, 33, " 0.0 "},
        {"margin 240", [](RaceSpec& r) { r.margin = 240; }, 33, "60.0 "},
        {"margin 241", [](RaceSpec& r) { r.margin = 241; }, 33, "  -  "},
        {"margin 255", [](RaceSpec& r) { r.margin = 255; }, 33, "  -  "},
        {"jockey", [](RaceSpec& r) { r.jockey = 2; }, 61, "jockey two      "},
        {"jockey code above 14 bits", [](RaceSpec& r) { r.jockey = 0x4001; }, 61,
         "jockey one      "},
        {"jockey 0", [](RaceSpec& r) { r.jockey = 0; }, 61, kUnknown14 + "  "},
        {"jockey not on file", [](RaceSpec& r) { r.jockey = 99; }, 61, kUnknown14 + "  "},
        {"class M25",
         [](RaceSpec& r) {
             r.classByte = 0x01;
             r.classWord = 100;
         },
         77, "M25 "},
        {"class C163",
         [](RaceSpec& r) {
             r.classByte = 0x00;
             r.classWord = 0xFFFF;
         },
         77, "C163"},
    };
    for (const auto& c : cases) {
        RaceSpec race;
        // RaceSpec starts without an earlier start, so an ordinary gap of 10 days is set first.
        // The case's change must come after it, because some cases replace that day.
        race.previousDay = race.day - 10;
        c.change(race);
        MapNames names;
        const BlockLine line = RaceLine(MakeEntry(race), par, names);
        EXPECT_EQ(Columns(line.text, c.column, c.text.size()), c.text) << c.what;
        // From 21989 yards the distance rounds to 100.0 furlongs (21989 / 220 is 99.95) and needs
        // one more place, which pushes the rest of the line right by one.
        const bool wide = race.distance >= 21989;
        EXPECT_EQ(line.text.size(), wide ? 81u : 80u) << c.what;
    }
}

TEST(RaceLine, DayCountDecidesLayoffs) {
    const struct {
        std::uint16_t gap;
        unsigned dayCount;
        int layoffLines;
    } cases[] = {{29, 29, 0}, {30, 30, 1},   {59, 59, 1},   {60, 60, 2},
                 {95, 95, 3}, {200, 200, 3}, {0xFFFF, 0, 0}};
    for (const auto& c : cases) {
        RaceSpec race;
        // 0xFFFF is the mark for no earlier start and not a gap, so it is stored as it is. Its day
        // count is 0, which brings no layoff line.
        race.previousDay = c.gap == 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(race.day - c.gap);
        MapNames names;
        EXPECT_EQ(RaceLine(MakeEntry(race), FigurePar{}, names).dayCount, c.dayCount) << c.gap;
        // The count goes in by reference and grows by one for each line written. Starting at 1
        // keeps it far from the limit of 20 lines, so the day count alone decides: one line from
        // 30 days, two from 60, three at 95 and still three at 200.
        std::uint8_t lineCount = 1;
        StringOut out;
        WriteLayoffLines(c.dayCount, lineCount, out);
        EXPECT_EQ(lineCount, 1 + c.layoffLines) << c.gap;
        std::string expected;
        for (int i = 0; i < c.layoffLines; ++i) {
            expected +=
                FromDrawing("       +                             ├        +            ┤\r\n");
        }
        EXPECT_EQ(out.text(), expected) << c.gap;
    }
}

TEST(WriteLayoffLines, StopsAtTheLineLimit) {
    const struct {
        std::uint8_t before;
        std::uint8_t after;
    } cases[] = {{17, 20}, {18, 20}, {19, 20}, {20, 20}, {21, 21}};
    for (const auto& c : cases) {
        std::uint8_t lineCount = c.before;
        StringOut out;
        // 999 days would bring three lines. From 17 all three fit, from 18 two and from 19 one.
        // From 20 none is written, and a count already at 21 is left alone, not pulled back.
        WriteLayoffLines(999, lineCount, out);
        EXPECT_EQ(lineCount, c.after) << int{c.before};
        // A layoff line is 60 characters and CR LF, 62 bytes.
        EXPECT_EQ(out.text().size(), 62u * (c.after - c.before)) << int{c.before};
    }
}

// Box characters are numbered from 1; character 1 is column 38.
TEST(FigureBox, PlacesTheFigureAndItsMarks) {
    // The bar is character 10, and the figure's first digit stands at 10 plus figure minus par: 33
    // against 40 starts at 3, 50 against 40 at 20. Those are also the outermost places, which
    // leaves room for a mark on either side. In front, turf puts a dash and wins over the dot of
    // sloppy or muddy dirt. Behind, a tilde shows that just one of the two distances is below 1760
    // yards. Figure and marks overwrite the bar where they meet it.
    const struct {
        const char* what;
        int figure;
        FigurePar par;
        std::uint8_t course;
        std::uint16_t distance;
        const char* box;
    } cases[] = {
        {"at par", 40, {40, 1320}, 0x00, 1320, "│        40           │"},
        {"one above", 41, {40, 1320}, 0x00, 1320, "│        |41          │"},
        {"ten above", 50, {40, 1320}, 0x00, 1320, "│        |         50 │"},
        {"eleven above stays at 17", 51, {40, 1320}, 0x00, 1320, "│        |         51 │"},
        {"far above with both marks", 60, {0, 1320}, 0x05, 1760, "│        |        -60~│"},
        {"seven below", 33, {40, 1320}, 0x00, 1320, "│ 33     |            │"},
        {"far below stays at 0", 0, {60, 1320}, 0x08, 1320, "│.00     |            │"},
        {"far below on turf", 5, {60, 1760}, 0x01, 1320, "│-05~    |            │"},
        {"sloppy", 35, {40, 1320}, 0x08, 1430, "│  .35   |            │"},
        {"muddy", 35, {40, 1320}, 0x0C, 1430, "│  .35   |            │"},
        {"good dirt has no mark", 35, {40, 1320}, 0x04, 1430, "│   35   |            │"},
        {"turf in the wet shows turf", 38, {40, 1320}, 0x0D, 1320, "│     -38|            │"},
        {"mile against sprints", 38, {40, 1320}, 0x05, 1760, "│     -38~            │"},
        {"sprint against routes", 40, {40, 1760}, 0x00, 1759, "│        40~          │"},
        {"mile against routes", 40, {40, 1760}, 0x00, 1760, "│        40           │"},
        {"figure over the bar", 39, {40, 1320}, 0x00, 1320, "│       39            │"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FigureBox(c.figure, c.par, c.course, c.distance), FromDrawing(c.box)) << c.what;
    }
}

TEST(RaceLine, FigureFromRunnerAndRaceValues) {
    const struct {
        const char* what;
        std::uint8_t runnerValue4;
        std::uint8_t raceValue1;
        const char* digits;
    } cases[] = {
        {"both zero", 120, 120, "20"},
        {"no runner value", 241, 120, "60"},
        {"no runner value, race value -96", 255, 24, "59"},
        {"no runner value, race value -120", 241, 0, "53"},
        {"no race value", 120, 250, "60"},
        {"lowest", 0, 0, "00"},
    };
    for (const auto& c : cases) {
        RaceSpec race;
        // Both values are stored with 120 added, so 120 is zero and 24 is -96. The cases with 241,
        // 250 or 255 stand for no value.
        race.runnerValue4 = c.runnerValue4;
        race.raceValue1 = c.raceValue1;
        MapNames names;
        // With the par at 60 and 0 every figure sits at one of the box's ends.
        const std::string line = RaceLine(MakeEntry(race), FigurePar{30, 1320}, names).text;
        // The whole box of 23 characters is searched, because this test is about the figure's
        // digits and not their place.
        EXPECT_NE(Columns(line, 38, 23).find(c.digits), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace stalvo
