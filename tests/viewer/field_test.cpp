// The field against tests/fixtures/field.json: its name list, each column of its rows with the
// values that are missing, its sort and its text and CSV forms.
#include "viewer/lines/field.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/platform/file.h"
#include "data/chart_record.h"
#include "data/runner_map_job.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"

namespace stalvo::viewer {
namespace {

TEST(FieldNameList, OneNameALineAsTheNameBoxHoldsIt) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"line ends, blank lines, spaces",
         "ace\r\n\r\n  blank  \rnofig\n\n   \n",
         {"ACE", "BLANK", "NOFIG"}},
        {"no last line end", "ace\ngrey", {"ACE", "GREY"}},
        {"the box's rules: digits, TAB dropped", "ace 2\n\tgr\tey9\n", {"ACE", "GREY"}},
        {"a line of digits only is blank", "123\nace", {"ACE"}},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\n\xF0\x9F\x90\x8E"
         "x",
         {"CAF\xC9", "X"}},
        {"Windows-1252",
         "caf\xE9\n\x80"
         "euro",
         {"CAF\xC9", "EURO"}},
        {"a bad UTF-8 sequence is Windows-1252", "\xC3\xA9\xE9", {"\xC3\xA9\xC9"}},
        {"nothing", "", {}},
        {"cut to the box's 30", std::string(40, 'a'), {std::string(30, 'A')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NameList list = ReadNameList(c.bytes);
        EXPECT_EQ(list.names, c.names);
        EXPECT_EQ(list.refused, 0u);
    }
}

TEST(FieldNameList, AtMost24NamesTheRestRefusedWithALineSayingSo) {
    std::string text;
    for (int i = 0; i < 26; ++i) {
        text += std::string(1, static_cast<char>('A' + i)) + "\n\n";
    }
    const NameList list = ReadNameList(text);
    ASSERT_EQ(list.names.size(), 24u);
    EXPECT_EQ(list.names.back(), "X");
    EXPECT_EQ(list.refused, 2u);
    EXPECT_EQ(RefusedLine(2),
              "2 names past the 24th were left out: a field holds at most 24 horses.");
    EXPECT_EQ(RefusedLine(1),
              "1 name past the 24th was left out: a field holds at most 24 horses.");
    EXPECT_EQ(RefusedLine(0), "");
    text.resize(24 * 3);  // A to X, each with its blank line
    EXPECT_EQ(ReadNameList(text).refused, 0u);
}

TEST(FieldCsv, FieldsAreQuotedAsRfc4180Asks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ACE", "ACE"},           {"", ""},
        {"A,B", "\"A,B\""},       {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
        {"A\r\nB", "\"A\r\nB\""}, {"A\nB", "\"A\nB\""},
        {" A ", " A "},
    };
    for (const auto& [text, field] : cases) {
        EXPECT_EQ(CsvField(text), field) << text;
    }
}

class FieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        datatool::BuildDataSetFromFile(
            std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/field.json", dataFolder());
        data.OpenAll(dataFolder());
        map = LoadOrBuildRunnerMap(platform::DiskFiles(), dataFolder(), folder_.path() + "R.map",
                                   DateToDayNumber(kToday), nullptr)
                  .map;
    }
    void TearDown() override { data.CloseAll(); }
    std::string dataFolder() const { return folder_.Sub("Data"); }

    // Each row's cells by column head.
    std::map<std::string, std::string> CellsOf(const FieldRow& row) const {
        std::map<std::string, std::string> cells;
        for (std::size_t c = 0; c < kFieldColumns; ++c) {
            cells[std::string(FieldColumnHead(static_cast<FieldColumn>(c)))] = row.cells.at(c).text;
        }
        return cells;
    }

    const CalendarDate kToday{2018, 6, 30};
    test::ScratchFolder folder_{"stalvo-field"};
    DataSet data;
    RaceMap map;
};

TEST_F(FieldTest, EachColumnAndTheValuesThatAreMissing) {
    Field field;
    field.Make(data, map, {"ace", "BLANK", "NOFIG", "ACF"}, {kToday, false});
    ASSERT_EQ(field.rows().size(), 4u);
    using Cells = std::map<std::string, std::string>;
    // ACE: three starts with figures 29, 30 and 31 (the newest), the last on turf 56 days ago with
    // trainer 2 while trainer 3 has it now.
    EXPECT_EQ(CellsOf(field.rows()[0]), (Cells{{"NAME", "ACE"},
                                               {"DAYS", "56"},
                                               {"LAST", "05May18"},
                                               {"TRK", "ElP"},
                                               {"DIST", "7.0"},
                                               {"CRS", "T"},
                                               {"CLASS", "C0"},
                                               {"FIN", "3"},
                                               {"FIG", "31"},
                                               {"BEST3", "31"},
                                               {"AVG3", "30.0"},
                                               {"PAR", "27"},
                                               {"STARTS", "3"},
                                               {"WINS", "1"},
                                               {"2ND", "1"},
                                               {"3RD", "1"},
                                               {"TRAINER", "green lee"},
                                               {"TRN%", "-"},
                                               {"JOCKEY", "doe jane"},
                                               {"JKY%", "50.0%"},
                                               {"LAYOFF", "1"},
                                               {"TRN CHG", "T"}}));
    // BLANK: found, no start: only its counts and its trainer.
    EXPECT_EQ(CellsOf(field.rows()[1]), (Cells{{"NAME", "BLANK"},
                                               {"DAYS", "-"},
                                               {"LAST", "-"},
                                               {"TRK", "-"},
                                               {"DIST", "-"},
                                               {"CRS", "-"},
                                               {"CLASS", "-"},
                                               {"FIN", "-"},
                                               {"FIG", "-"},
                                               {"BEST3", "-"},
                                               {"AVG3", "-"},
                                               {"PAR", "-"},
                                               {"STARTS", "0"},
                                               {"WINS", "0"},
                                               {"2ND", "0"},
                                               {"3RD", "0"},
                                               {"TRAINER", "jones ann"},
                                               {"TRN%", "50.0%"},
                                               {"JOCKEY", "-"},
                                               {"JKY%", "-"},
                                               {"LAYOFF", "-"},
                                               {"TRN CHG", "-"}}));
    // NOFIG: a start a week ago without a figure, its jockey not on file.
    const Cells nofig = CellsOf(field.rows()[2]);
    EXPECT_EQ(nofig.at("DAYS"), "7");
    EXPECT_EQ(nofig.at("FIN"), "1");
    EXPECT_EQ(nofig.at("FIG"), "-");
    EXPECT_EQ(nofig.at("BEST3"), "-");
    EXPECT_EQ(nofig.at("AVG3"), "-");
    EXPECT_EQ(nofig.at("JOCKEY"), "-");
    EXPECT_EQ(nofig.at("JKY%"), "-");
    EXPECT_EQ(nofig.at("LAYOFF"), "-");
    EXPECT_EQ(nofig.at("TRN CHG"), "-");
    EXPECT_EQ(nofig.at("STARTS"), "1");
    // ACF: kept, marked, its nearest name on file offered; nothing else.
    const FieldRow& acf = field.rows()[3];
    EXPECT_FALSE(acf.onFile);
    EXPECT_EQ(acf.nearest, "ACE");
    EXPECT_EQ(acf.block, "");
    for (std::size_t c = 1; c < kFieldColumns; ++c) {
        EXPECT_EQ(acf.cells.at(c).text, "-");
    }
    EXPECT_EQ(acf.cells.at(0).text, "ACF (not on file; nearest ACE)");
}

TEST_F(FieldTest, AsOfADayTheRowsAreThoseOfThatMorning) {
    // The map's counts for the day: its 365 days end the day before.
    const CalendarDate day{2018, 3, 3};
    const RaceMap dayMap =
        LoadOrBuildRunnerMap(platform::DiskFiles(), dataFolder(), folder_.path() + "R.map",
                             DateToDayNumber(day), nullptr)
            .map;
    Field field;
    field.Make(data, dayMap, {"ACE", "NOFIG"}, {day, true});
    using Cells = std::map<std::string, std::string>;
    // ACE won that day: the start before it, second under trainer 1 and jockey 1, is its last.
    const Cells ace = CellsOf(field.rows()[0]);
    for (const auto& [head, text] : Cells{{"DAYS", "56"},
                                          {"LAST", "06Jan18"},
                                          {"FIN", "2"},
                                          {"STARTS", "1"},
                                          {"WINS", "0"},
                                          {"2ND", "1"},
                                          {"TRAINER", "jones ann"},
                                          {"TRN%", "50.0%"},
                                          {"JOCKEY", "smith john"},
                                          {"JKY%", "0.0%"},
                                          {"TRN CHG", "-"},
                                          {"LAYOFF", "1"}}) {
        EXPECT_EQ(ace.at(head), text) << head;
    }
    EXPECT_EQ(field.rows()[0].block.find("03Mar18"), std::string::npos);
    EXPECT_NE(field.rows()[0].block.find("06Jan18"), std::string::npos);
    // NOFIG had not started yet: found, no block.
    EXPECT_TRUE(field.rows()[1].onFile);
    EXPECT_EQ(field.rows()[1].block, "");
    EXPECT_EQ(CellsOf(field.rows()[1]).at("STARTS"), "0");
}

TEST_F(FieldTest, RowsSortByAnyColumnMissingValuesLast) {
    Field field;
    field.Make(data, map, {"NOFIG", "BLANK", "ACE", "RIVAL", "GREY"}, {kToday, false});
    auto order = [&field] {
        std::vector<std::string> names;
        for (const FieldRow& row : field.rows()) {
            names.push_back(row.typed);
        }
        return names;
    };
    struct Case {
        FieldColumn column;
        bool descending;
        std::vector<std::string> names;
    };
    // Figures: ACE 31, GREY 29; NOFIG and RIVAL none in their last start (no race value 1),
    // BLANK no start. Days: RIVAL and NOFIG 7, GREY and ACE 56. Ties keep the order before.
    const std::vector<Case> cases = {
        {FieldColumn::kLastFigure, true, {"ACE", "GREY", "NOFIG", "BLANK", "RIVAL"}},
        {FieldColumn::kLastFigure, false, {"GREY", "ACE", "NOFIG", "BLANK", "RIVAL"}},
        {FieldColumn::kName, false, {"ACE", "BLANK", "GREY", "NOFIG", "RIVAL"}},
        {FieldColumn::kDays, false, {"NOFIG", "RIVAL", "ACE", "GREY", "BLANK"}},
        {FieldColumn::kStarts, true, {"RIVAL", "ACE", "NOFIG", "GREY", "BLANK"}},
        {FieldColumn::kJockey, false, {"ACE", "GREY", "RIVAL", "NOFIG", "BLANK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FieldColumnHead(c.column)));
        field.SortBy(c.column, c.descending);
        EXPECT_EQ(order(), c.names);
    }
    field.Remove(0);
    EXPECT_EQ(field.rows().size(), 4u);
    EXPECT_THROW(field.Remove(4), std::out_of_range);
}

TEST_F(FieldTest, TheTableAsTextAndAsCsv) {
    Field field;
    field.Make(data, map, {"ACE", "SMITH, \"JR\""}, {kToday, false});
    const std::vector<std::string> lines = field.TableLines();
    ASSERT_EQ(lines.size(), 3u);
    // The name column as wide as its widest name, the days to the right of theirs.
    EXPECT_EQ(lines[0].substr(0, 46), "NAME" + std::string(36, ' ') + "  DAYS");
    EXPECT_EQ(lines[1].substr(0, 46), "ACE" + std::string(37, ' ') + "    56");
    EXPECT_EQ(lines[2].substr(0, 46), "SMITH, \"JR\" (not on file; nearest RIVAL)     -");
    // "TRN CHG" over its "T" and its "-", the blanks after them left off.
    EXPECT_EQ(lines[1].size(), lines[0].size() - 6);
    EXPECT_EQ(lines[2].size(), lines[0].size() - 6);
    const std::string csv = field.Csv();
    const std::string head =
        "NAME,DAYS,LAST,TRK,DIST,CRS,CLASS,FIN,FIG,BEST3,AVG3,PAR,STARTS,WINS,2ND,3RD,TRAINER,"
        "TRN%,JOCKEY,JKY%,LAYOFF,TRN CHG\r\n";
    EXPECT_EQ(csv, head +
                       "ACE,56,2018-05-05,ElP,7.0,T,C0,3,31,31,30.0,27,3,1,1,1,green lee,-,doe "
                       "jane,50.0%,1,T\r\n"
                       "\"SMITH, \"\"JR\"\" (not on file; nearest RIVAL)\",-,-,-,-,-,-,-,-,-,-,-,-,"
                       "-,-,-,-,-,-,-,-,-\r\n");
    EXPECT_EQ(field.Blocks(), field.rows()[0].block);
}

// A race of the charts replayed as of its morning, against tests/fixtures/replay.json: the race
// of 2018-03-02 (track 5, race 5); BBB also won a race earlier that day, AAA ran again in April,
// and each of the race's people had starts the day before, a year before and a year and a day
// before. GHOST runs in it but no chain reaches its entry.
class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        datatool::BuildDataSetFromFile(
            std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/replay.json", dataFolder());
        data.OpenAll(dataFolder());
        map = LoadOrBuildRunnerMap(platform::DiskFiles(), dataFolder(), folder_.path() + "R.map",
                                   DateToDayNumber(kToday), nullptr)
                  .map;
    }
    void TearDown() override { data.CloseAll(); }
    std::string dataFolder() const { return folder_.Sub("Data"); }

    ChartFacts Race(const CalendarDate& date, unsigned track, unsigned race) {
        RaceEntry start{};
        const ChartKey key = MakeChartKey(DateToDayNumber(date), track, race, 0);
        CopyBytes(key, 0, start, 0, kChartKeySize);
        return ChartFactsOfStart(data, map, start);
    }

    static std::map<std::string, std::string> CellsOf(const FieldRow& row) {
        std::map<std::string, std::string> cells;
        for (std::size_t c = 0; c < kReplayColumns; ++c) {
            cells[std::string(FieldColumnHead(static_cast<FieldColumn>(c)))] = row.cells.at(c).text;
        }
        return cells;
    }

    const CalendarDate kToday{2018, 6, 30};
    const CalendarDate kRaceDay{2018, 3, 2};
    test::ScratchFolder folder_{"stalvo-replay"};
    DataSet data;
    RaceMap map;
};

TEST_F(ReplayTest, TheFieldAsItStoodOnTheMorningOfTheRace) {
    Field field;
    field.Replay(data, map, Race(kRaceDay, 5, 5));
    ASSERT_EQ(field.rows().size(), 4u);
    ASSERT_TRUE(field.replayed());
    EXPECT_EQ(field.columns(), kReplayColumns);
    // The 365 days end the day before: jockey 1 won on 2017-03-02 and 2018-03-01 (his win of
    // 2017-03-01 is a day too old); jockey 2 was second both days (her win earlier on the race
    // day, and the race itself, are not yet in); trainer 1 won one of two, trainer 2 as well.
    using Cells = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Cells cells;
    };
    const std::vector<Case> cases = {
        {"CCC",
         {{"DAYS", "1"},
          {"LAST", "01Mar18"},
          {"FIN", "2"},
          {"STARTS", "1"},
          {"WINS", "0"},
          {"2ND", "1"},
          {"TRAINER", "jones ann"},
          {"TRN%", "50.0%"},
          {"JOCKEY", "doe jane"},
          {"JKY%", "0.0%"},
          {"RACE FIN", "1"}}},
        // AAA's trainer that morning was that of its last start before it, not today's.
        {"AAA",
         {{"DAYS", "1"},
          {"LAST", "01Mar18"},
          {"FIN", "1"},
          {"STARTS", "3"},
          {"WINS", "2"},
          {"2ND", "1"},
          {"TRAINER", "brown bob"},
          {"TRN%", "50.0%"},
          {"JOCKEY", "smith john"},
          {"JKY%", "100.0%"},
          {"TRN CHG", "-"},
          {"RACE FIN", "2"}}},
        {"(not on file)", {{"DAYS", "-"}, {"STARTS", "-"}, {"RACE FIN", "3"}}},
        // BBB's win earlier that day is left out: its last start is a year before.
        {"BBB",
         {{"DAYS", "365"},
          {"LAST", "02Mar17"},
          {"FIN", "1"},
          {"STARTS", "2"},
          {"WINS", "1"},
          {"TRAINER", "jones ann"},
          {"TRN%", "50.0%"},
          {"JOCKEY", "smith john"},
          {"JKY%", "100.0%"},
          {"LAYOFF", "3"},
          {"RACE FIN", "4"}}},
    };
    const DayNumber raceDay = DateToDayNumber(kRaceDay);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const FieldRow& row = field.rows()[i];
        const Cells cells = CellsOf(row);
        EXPECT_EQ(cells.at("NAME"), cases[i].name);
        for (const auto& [head, text] : cases[i].cells) {
            EXPECT_EQ(cells.at(head), text) << head;
        }
        // No block holds a start on or after the race's day.
        for (std::size_t k = 1; k <= row.shown.count; ++k) {
            EXPECT_LT(KeyDay(row.shown.table.Slot(k), kEntryHalf), raceDay) << k;
        }
        EXPECT_EQ(row.block.find("02Mar18"), std::string::npos);
        EXPECT_EQ(row.block.find("01Apr18"), std::string::npos);
    }
    EXPECT_NE(field.rows()[1].block.find("01Mar18"), std::string::npos);
    EXPECT_NE(field.rows()[3].block.find("01Mar17"), std::string::npos);
    EXPECT_EQ(field.rows()[1].shown.count, 3u);
    EXPECT_FALSE(field.rows()[2].onFile);
    EXPECT_EQ(field.rows()[2].block, "");
}

TEST_F(ReplayTest, TheRaceFinishIsTheLastColumnAndTheTitleNamesTheRace) {
    Field field;
    field.Replay(data, map, Race(kRaceDay, 5, 5));
    const std::vector<std::string> lines = field.TableLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 17), "TRN CHG  RACE FIN");
    EXPECT_EQ(lines[4].back(), '4');
    const std::string csv = field.Csv();
    EXPECT_NE(csv.find(",TRN CHG,RACE FIN\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n(not on file),-,"), std::string::npos);
    EXPECT_NE(csv.find(",-,3\r\n"), std::string::npos);
    EXPECT_EQ(ReplayTitle(*field.replayed()),
              field.replayed()->race + " ON 2018-03-02, AS IT STOOD THAT MORNING");
    EXPECT_EQ(field.replayed()->race.substr(field.replayed()->race.size() - 7), " RACE 5");
    EXPECT_EQ(field.replayed()->race,
              ReplayedRaceOf(MakeChartKey(DateToDayNumber(kRaceDay), 5, 5, 0)).race);
    field.SortBy(FieldColumn::kRaceFinish, true);
    EXPECT_EQ(field.rows()[0].shown.horseName, "BBB");

    // A field of names made afterwards is no replay: its columns and names are the field's own.
    field.Make(data, map, {"AAA"}, {kToday, false});
    EXPECT_FALSE(field.replayed());
    EXPECT_EQ(field.columns(), kFieldColumns);
    EXPECT_EQ(field.TableLines()[0].find("RACE FIN"), std::string::npos);

    // A race the charts do not hold: no rows, no replay.
    field.Replay(data, map, Race(kRaceDay, 5, 9));
    EXPECT_TRUE(field.rows().empty());
    EXPECT_FALSE(field.replayed());
}

}  // namespace
}  // namespace stalvo::viewer
