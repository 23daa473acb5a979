/*
 * These tests build small past performance tables from horse and race specs, run the block writer
 * over them and compare the resulting code page 437 bytes. MakeTable turns the specs into a table,
 * Block runs the writer into a string, and Lines cuts that string at its line ends so that a test
 * can address one line. The layout behind the line counts is two empty lines, a header, then
 * layoff, trainer and race lines, and one closing line. The last test replaces the string output
 * with one that throws, to follow an error through the writer.
 */
#include "report/block.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "common/io_error.h"
#include "common/text_out.h"
#include "tests/report/block_fixture.h"

namespace stalvo {
namespace {

using testing::DrawnBlock;
using testing::FromDrawing;
using testing::HorseSpec;
using testing::MakeEntry;
using testing::MakeSummary;
using testing::MakeTable;
using testing::MapNames;
using testing::RaceSpec;

// Takes plain ints so that callers can write dates as literals. The casts narrow to 16 bits
// without a range check, so arguments have to fit.
DayNumber Day(int year, int month, int day) {
    return DateToDayNumber(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                           static_cast<std::uint16_t>(day));
}

// The block's text; `raceLines`, when given, receives how many race lines it says it wrote.
std::string Block(const RaceTable& table, DayNumber today, std::uint16_t thisYear,
                  std::uint16_t limit = RaceLimit, std::uint16_t* raceLines = nullptr) {
    MapNames names;
    StringOut out;
    const std::uint16_t written =
        WritePastPerformanceBlock(table, limit, {today, thisYear, names, out});
    if (raceLines != nullptr) {
        *raceLines = written;
    }
    return out.text();
}

// Splits at CR LF and keeps a missing line end visible. "\r\nA\r\n" gives "" and "A", with no
// extra empty element after the last CR LF, while "A" alone gives "A<no line end>". A size check
// on the result therefore counts finished lines exactly.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The three races of the sample runner, newest first.
std::vector<RaceSpec> SampleRaces() {
    RaceSpec first;
    first.day = Day(2018, 6, 9);
    first.track = 5;
    first.race = 7;
    first.entry = 1;
    // Equals the day of the next race in the list, as does the second race's previousDay. The gaps
    // are 28 and 72 days, and the layoff lines between races depend on them.
    first.previousDay = Day(2018, 5, 12);
    first.distance = 1320;
    first.course = 0x00;
    first.classByte = 0x48;
    first.trainer = 1;
    first.jockey = 1;
    first.margin = 9;
    first.runnerValue4 = 132;  // +12 with race value 1 of +80: figure 43

    RaceSpec second;
    second.day = Day(2018, 5, 12);
    second.track = 2;
    second.race = 5;
    second.entry = 3;
    second.previousDay = Day(2018, 3, 1);
    second.distance = 1760;
    second.course = 0x05;  // turf, good
    second.classByte = 0x18;
    second.trainer = 2;
    second.jockey = 2;
    second.margin = 6;
    // The byte is biased by 120, so 112 means -8. With +80 added that is 72, and the figure scale
    // gives (72 + 80) / 4 = 38.
    second.runnerValue4 = 112;  // figure 38

    // The oldest start sets no previousDay, since the sample has no earlier race to name.
    RaceSpec third;
    third.day = Day(2018, 3, 1);
    third.track = 18;
    third.race = 10;
    third.entry = 6;
    third.distance = 1430;
    third.course = 0x08;  // dirt, sloppy
    third.classByte = 0x00;
    third.classWord = 100;  // amount 25
    third.trainer = 2;
    third.jockey = 1;
    third.margin = 31;
    third.runnerValue4 = 100;  // figure 35
    return {first, second, third};
}

// The latest day has to match the first entry of SampleRaces, because the header counts its days
// from here.
HorseSpec SampleHorse() {
    HorseSpec horse;
    horse.latestDay = Day(2018, 6, 9);
    horse.foalingOffset = 34;  // 2014: four in 2018
    return horse;
}

TEST(PastPerformanceBlock, WritesTheSampleRunnerByteForByte) {
    const RaceTable table = MakeTable(SampleHorse(), SampleRaces());
    const std::string expected = testing::SampleRunnerBytes();
    std::uint16_t raceLines = 0;
    // From 9 to 30 June is 21 days, too few for a layoff line under the header.
    EXPECT_EQ(Block(table, Day(2018, 6, 30), 2018, RaceLimit, &raceLines), expected);
    EXPECT_EQ(raceLines, 3);
}

// Latest day 0 means no start. The header then shows a dash where 16000 days would otherwise be
// capped to 999, no layoff lines follow, and the box is drawn to its right corner in place of a
// trainer's name. That differs from trainer 0 on a horse with a start, which fills the name with
// 0x7F bytes.
TEST(PastPerformanceBlock, HorseWithoutStartsIsHeaderAndClosingLine) {
    HorseSpec horse;
    horse.latestDay = 0;
    horse.trainer = 0;
    const RaceTable table = MakeTable(horse, std::vector<RaceSpec>{});
    const std::string expected =
        "\r\n\r\n" + DrawnBlock({
                         "  -         SAMPLE RUNNER            ┌────────┬────────────┐",
                         "                                     └────────┴────────────┘",
                     });
    EXPECT_EQ(Block(table, 16000, 2018), expected);
}

TEST(PastPerformanceBlock, HeaderFields) {
    // The age is thisYear minus 1980 minus the foaling offset: 2018 with offset 34 gives 4. The
    // rows fit one layoff line for each full 30 days, at most three, so 89 days give two. When
    // latest is 200 and today is 100, the 16-bit difference is 65436, which the cap turns into
    // 999.
    const struct {
        const char* what;
        DayNumber latest;
        DayNumber today;
        std::uint16_t thisYear;
        unsigned foaling;
        bool mark;
        std::uint16_t trainer;
        const char* start;  // columns 1 to 37
        const char* trainerText;
        unsigned layoffLines;
    } cases[] = {
        {"age 4, 21 days", 100, 121, 2018, 34, false, 1, " 21     4^", "trainer one     ", 0},
        {"age 3 marked", 100, 130, 2018, 35, true, 1, " 30       3+", "trainer one     ", 1},
        {"age 1", 100, 189, 2018, 37, false, 2, " 89       1^", "trainer two     ", 2},
        {"age 5", 100, 100, 2018, 33, false, 1, "  0   5^", "trainer one     ", 0},
        {"age 15 shows no age", 100, 150, 2018, 23, true, 1, " 50     ", "trainer one     ", 1},
        {"age 16", 100, 150, 2018, 22, false, 1, " 50  16^", "trainer one     ", 1},
        {"999 days", 100, 1099, 2018, 33, false, 1, "999   5^", "trainer one     ", 3},
        {"1000 days capped", 100, 1100, 2018, 33, false, 1, "999   5^", "trainer one     ", 3},
        {"latest after today wraps", 200, 100, 2018, 33, false, 1, "999   5^", "trainer one     ",
         3},
        {"trainer not on file", 100, 101, 2018, 33, false, 0, "  1   5^",
         "\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F", 0},
        {"trainer code above 15 bits", 100, 101, 2018, 33, false, 0x8001, "  1   5^",
         "trainer one     ", 0},
        {"age -80", 100, 101, 1900, 0, false, 1, "  1     -80^", "trainer one     ", 0},
        {"age -100 widens the line", 100, 101, 1980, 100, false, 1, "  1     -100^",
         "trainer one     ", 0},
    };
    for (const auto& c : cases) {
        HorseSpec horse;
        horse.latestDay = c.latest;
        horse.foalingOffset = c.foaling;
        horse.mark = c.mark;
        horse.trainer = c.trainer;
        const std::vector<std::string> lines =
            Lines(Block(MakeTable(horse, std::vector<RaceSpec>{}), c.today, c.thisYear));
        // Two empty lines, the header and the closing line make the fixed four. This has to be an
        // ASSERT, because the code below indexes into the vector.
        ASSERT_EQ(lines.size(), 4u + c.layoffLines) << c.what;
        const std::string& header = lines[2];
        const std::string start = c.start;
        EXPECT_EQ(header.substr(0, start.size()), start) << c.what;
        // The name follows the indent directly, so the length of the expected start is also the
        // column index of the name.
        const std::size_t name = start.size();
        EXPECT_EQ(header.substr(name, 20), "SAMPLE RUNNER       ") << c.what;
        const std::size_t edge = header.find('\xDA');
        ASSERT_NE(edge, std::string::npos) << c.what;
        // The box starts in column 38 whatever the indent, unless the age needs more columns.
        EXPECT_EQ(edge, start.size() > 12 ? 37 + start.size() - 12 : 37) << c.what;
        // The corner, eight dashes, the junction and seven more characters make 17, and the
        // trainer's name runs from there to the end of the line.
        EXPECT_EQ(header.substr(edge + 17), c.trainerText) << c.what;
        for (unsigned i = 0; i < c.layoffLines; ++i) {
            EXPECT_EQ(lines[3 + i],
                      FromDrawing("       +                             ├        +            ┤"))
                << c.what;
        }
    }
}

// Seven races, each with a new trainer and 90 days before it: the block reaches its 20th line
// on the trainer line of the fourth race (the header counts as line 1).
TEST(PastPerformanceBlock, StopsAfterTheTwentiethLine) {
    HorseSpec horse;
    horse.latestDay = 10000;
    // Differs from the first race's trainer, so a trainer line is due even before the first race
    // line.
    horse.trainer = 2;
    std::vector<RaceSpec> races;
    for (int k = 0; k < 7; ++k) {
        RaceSpec race;
        race.day = static_cast<DayNumber>(10000 - 90 * k);
        // Exactly 90 days is the shortest gap in these tests that brings three layoff lines. Each
        // race thus costs five lines: its trainer line, its race line and three layoff lines.
        race.previousDay = static_cast<DayNumber>(race.day - 90);
        race.trainer = k % 2 == 0 ? 1 : 2;
        races.push_back(race);
    }
    std::uint16_t raceLines = 0;
    const std::vector<std::string> lines =
        Lines(Block(MakeTable(horse, races), 10090, 2018, RaceLimit, &raceLines));
    // Three of the seven races fit.
    EXPECT_EQ(raceLines, 3);
    // Two empty lines, 20 lines, the closing line.
    ASSERT_EQ(lines.size(), 23u);
    const std::string layoff =
        FromDrawing("       +                             ├        +            ┤");
    const std::string trainerEdge = FromDrawing(std::string(37, ' ') + "│        |       ");
    std::string kinds;
    // Indexes 2 to 21 are the 20 counted lines. Each becomes one letter, so a wrong order shows up
    // as a readable string. The rfind call at position 0 is a prefix test, needed because a
    // trainer line ends in a varying name.
    for (std::size_t i = 2; i < 22; ++i) {
        kinds += i == 2                                ? 'H'
                 : lines[i] == layoff                  ? 'L'
                 : lines[i].rfind(trainerEdge, 0) == 0 ? 'T'
                                                       : 'R';
    }
    // The count is 1 for the header, 3 for its layoff, 5 for each of three races and 1 for the
    // fourth trainer line, 20 in all. The fourth race line would be the 21st and is left out,
    // which is why raceLines is 3.
    EXPECT_EQ(kinds, "HLLLTRLLLTRLLLTRLLLT");
    EXPECT_EQ(lines[21], trainerEdge + "trainer two     ");
    EXPECT_EQ(lines[22], FromDrawing(std::string(37, ' ') + "└────────┴────────────┘"));
}

TEST(PastPerformanceBlock, LastRaceLineWithinTheLimitHasNoLayoffLines) {
    // With limit 7 the seventh race line closes the list without a layoff line, whether or not an
    // eighth race exists. Three races under limit 7 do end in a layoff line, because the third
    // race's previousDay is set and the limit has not been reached.
    const struct {
        int races;
        std::uint16_t limit;
        const char* kinds;  // after the header
    } cases[] = {
        {7, 7, "RLRLRLRLRLRLR"},
        {8, 7, "RLRLRLRLRLRLR"},
        {3, 7, "RLRLRL"},
        {3, 2, "RLR"},
        {3, 0, ""},
    };
    for (const auto& c : cases) {
        HorseSpec horse;
        horse.latestDay = 10000;
        std::vector<RaceSpec> races;
        for (int k = 0; k < c.races; ++k) {
            RaceSpec race;
            race.day = static_cast<DayNumber>(10000 - 31 * k);
            race.previousDay = static_cast<DayNumber>(race.day - 31);
            races.push_back(race);
        }
        const std::vector<std::string> lines =
            Lines(Block(MakeTable(horse, races), 10000, 2018, c.limit));
        std::string kinds;
        // Skips the two empty lines and the header in front and the closing line behind. A layoff
        // line is known by the '+' at index 7; a trainer line would count as 'R' here.
        for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
            kinds += lines[i][7] == '+' ? 'L' : 'R';
        }
        EXPECT_EQ(kinds, c.kinds) << c.races << " races, limit " << c.limit;
    }
}

TEST(PastPerformanceBlock, LimitBeyondTheTableStopsAtItsLastSlot) {
    HorseSpec horse;
    horse.latestDay = 10000;
    std::vector<RaceSpec> races(15);
    const std::vector<std::string> lines =
        Lines(Block(MakeTable(horse, races), 10000, 2018, 0xFFFF));
    // Header and 15 race lines stay below the 20-line cap, so it is the end of the table that
    // stops the writer here. Today equals the latest day, hence no layoff line under the header.
    EXPECT_EQ(lines.size(), 4u + 15u);
}

// Fails every write from the n-th on, as a full disk does.
class FailingOut final : public TextOut {
  public:
    explicit FailingOut(int failFrom) : failFrom_(failFrom) {}
    void Write(std::string_view bytes) override {
        // Counts calls, not bytes, and throws before appending, so text_ holds just the writes
        // that succeeded.
        if (++writes_ >= failFrom_) {
            throw IoError(io_code::kAccessDenied);
        }
        text_.append(bytes);
    }
    std::string text_;

  private:
    int failFrom_;
    int writes_ = 0;
};

TEST(PastPerformanceBlock, WriteErrorEndsTheBlock) {
    const RaceTable table = MakeTable(SampleHorse(), SampleRaces());
    // The failure is placed at the first write and at two later ones, so the error has to pass out
    // of the writer from different stages of the block.
    for (int failFrom : {1, 3, 6}) {
        MapNames names;
        FailingOut out(failFrom);
        EXPECT_THROW(
            WritePastPerformanceBlock(table, RaceLimit, {Day(2018, 6, 30), 2018, names, out}),
            IoError)
            << failFrom;
        // 0xC0 is the lower left corner that opens the closing line. Its absence shows that the
        // writer did not try to finish the box after the error.
        EXPECT_EQ(out.text_.find("\xC0"), std::string::npos) << failFrom;
    }
}

}  // namespace
}  // namespace stalvo
