// The chart window (F3) and the records window (F4) against tests/fixtures/runners.json: a race
// with every runner on file, one with runners no chain reaches, and a trainer code past the end
// of trainer.MAP.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "common/platform/file.h"
#include "data/chart_record.h"
#include "data/runner_map_job.h"
#include "report/date_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/viewer/recording_views.h"
#include "tools/datatool/writer.h"
#include "viewer/chart_window_logic.h"
#include "viewer/field_window_logic.h"
#include "viewer/records_window_logic.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {
namespace {

class NoPicker final : public Picker {
  public:
    std::string Pick(NeighbourData&) override { throw std::logic_error("no picker expected"); }
};

const CalendarDate kToday{2018, 12, 31};

class RunnersWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        datatool::BuildDataSetFromFile(
            std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/runners.json", dataFolder());
        // Trainer 2 past the end of trainer.MAP (the header and code 1 only); ALPHA's own block
        // names only trainer 1.
        std::filesystem::resize_file(dataFolder() + "trainer.MAP", 4);
        data.OpenAll(dataFolder());
        map = LoadOrBuildRunnerMap(platform::DiskFiles(), dataFolder(), folder_.path() + "R.map",
                                   DateToDayNumber(kToday), nullptr)
                  .map;
    }
    void TearDown() override { data.CloseAll(); }

    std::string dataFolder() const { return folder_.Sub("Data"); }

    ShownRaces Shown(const std::string& name) {
        NoPicker picker;
        NeighbourData neighbours;
        MemoryReportTarget report;
        ShownRaces shown;
        RunReport(data, name, kToday, report, picker, neighbours, &shown);
        return shown;
    }

    test::ScratchFolder folder_{"stalvo-windows"};
    DataSet data;
    RaceMap map;
    testing::RecordingLinesView view;
};

const std::string kUnknownTrainer(19, '\x7F');

TEST_F(RunnersWindows, TheChartShowsEveryRunnerInFinishingOrder) {
    ChartWindowLogic chart(data);
    chart.SetView(&view);
    chart.Open(Shown("ALPHA"), &map, 1);
    // ALPHA's newest start: the race where DELTA (no latest start) and FOXTROT (its chain
    // starts in a race CHART.MAP lacks) are not on file.
    ASSERT_EQ(view.lines.size(), 10u);
    EXPECT_EQ(view.lines[0], "START 1 OF 2 OF ALPHA (THE NEWEST)");
    EXPECT_EQ(view.lines[2], "DATE    RACE  TRK  GOING FURL  COURSE  CLASS RUNNERS");
    EXPECT_EQ(view.lines[3].substr(0, 7), "03Feb18");
    EXPECT_EQ(view.lines[5],
              "FIN  HORSE                     JOCKEY             TRAINER             MARGIN FIG");
    struct Row {
        std::string start;  // finish and horse
        std::string people;
        std::string margin;
    };
    const Row rows[] = {
        // the winner's margin is the second's, as in the block
        {"  1+ ALPHA", "doe jane           jones ann          ", "0.3"},
        {"  2- (not on file)", "smith john         " + kUnknownTrainer, "0.3"},
        {"  3- ECHO", "smith john         jones ann          ", "0.1"},
        {"  4- (not on file)", "doe jane           " + kUnknownTrainer, "1.2"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& line = view.lines[6 + i];
        EXPECT_EQ(line.substr(0, rows[i].start.size()), rows[i].start) << i;
        EXPECT_EQ(line.substr(31, 39), rows[i].people + " ") << i;
        EXPECT_EQ(line.substr(70, 6), std::string(6 - rows[i].margin.size(), ' ') + rows[i].margin)
            << i;
        EXPECT_EQ(line.size(), 80u);
    }
    // ALPHA's own line is chosen.
    EXPECT_EQ(view.selected, 6);
}

TEST_F(RunnersWindows, KeysStepThroughStartsAndRunnersAndEnterShowsOnlyHorsesOnFile) {
    using Kind = WindowAction::Kind;
    ChartWindowLogic chart(data);
    chart.SetView(&view);
    chart.Open(Shown("ALPHA"), &map, 1);
    EXPECT_EQ(chart.Key(Command::kRun).horseName, "ALPHA");
    chart.Key(Command::kDown);
    EXPECT_EQ(chart.Key(Command::kRun).kind, Kind::kNone);  // DELTA is not on file
    chart.Key(Command::kDown);
    EXPECT_EQ(chart.Key(Command::kRun).horseName, "ECHO");
    chart.Key(Command::kDown);
    chart.Key(Command::kDown);  // stays on the last runner
    EXPECT_EQ(chart.selected(), 3);
    chart.Key(Command::kNewer);  // nothing newer: said under the chart, never copied
    EXPECT_EQ(chart.start(), 0);
    EXPECT_EQ(view.lines.back(), "No newer start: this is the newest the block shows.");
    EXPECT_EQ(chart.text().find("No newer"), std::string::npos);

    // Page Down: ALPHA's older start, where it won with every runner on file; CHARLIE has
    // neither a margin nor a figure.
    chart.Key(Command::kOlder);
    EXPECT_EQ(chart.start(), 1);
    EXPECT_EQ(view.lines[0], "START 2 OF 2 OF ALPHA (THE OLDEST)");
    EXPECT_EQ(view.lines[3].substr(0, 7), "06Jan18");
    EXPECT_EQ(view.selected, 6);
    ASSERT_EQ(view.lines.size(), 9u);
    EXPECT_EQ(view.lines[8].substr(0, 12), "  3- CHARLIE");
    EXPECT_EQ(view.lines[8].substr(70), "     -   -");
    // on turf: the figure carries the block's turf mark
    EXPECT_EQ(view.lines[6].substr(76, 2), " -");
    chart.Key(Command::kOlder);  // nothing older
    EXPECT_EQ(chart.start(), 1);
    EXPECT_EQ(view.lines.back(), "No older start: this is the oldest the block shows.");
    chart.Key(Command::kNewer);  // the newer start again, without the note
    EXPECT_EQ(view.lines.size(), 10u);
    EXPECT_EQ(view.lines.back().substr(0, 4), "  4-");
    chart.Key(Command::kOlder);
    chart.Key(Command::kChart);
    EXPECT_EQ(chart.Key(Command::kChart).kind, Kind::kOpenChart);
    EXPECT_EQ(chart.Key(Command::kClose).kind, Kind::kClose);
    EXPECT_EQ(chart.text().substr(0, 38), "START 2 OF 2 OF ALPHA (THE OLDEST)\r\n\r\n");
    EXPECT_EQ(chart.text().find("\r\n"), view.lines[0].size());
}

// A press marks a runner's line only (as the keys move the mark), never a heading, the note
// under the lines or the waiting line; the records have no line a press marks.
TEST_F(RunnersWindows, APressMarksOnlyARunnersLine) {
    ChartWindowLogic chart(data);
    chart.SetView(&view);
    chart.Open(Shown("ALPHA"), &map, 1);
    chart.Key(Command::kNewer);  // the note under the 10 lines: lines 10 and 11
    ASSERT_EQ(view.lines.size(), 12u);
    const struct {
        int line;
        int marked;  // afterwards
    } presses[] = {{8, 8}, {0, 8}, {5, 8}, {-1, 8}, {10, 8}, {11, 8}, {40, 8}, {9, 9}, {6, 6}};
    for (const auto& press : presses) {
        chart.LinePressed(press.line);
        EXPECT_EQ(view.selected, press.marked) << press.line;
    }
    EXPECT_EQ(chart.Key(Command::kRun).horseName, "ALPHA");  // line 6 chooses its runner
    chart.LinePressed(8);
    EXPECT_EQ(chart.Key(Command::kRun).horseName, "ECHO");

    ChartWindowLogic waiting(data);
    testing::RecordingLinesView waitingView;
    waiting.SetView(&waitingView);
    waiting.Open(Shown("ALPHA"), nullptr, 0.5);  // the map is being made: one line
    waiting.LinePressed(0);
    EXPECT_EQ(waitingView.selected, -1);

    RecordsWindowLogic records(data);
    testing::RecordingLinesView recordsView;
    records.SetView(&recordsView);
    records.Open(Shown("ALPHA"), &map, 1);
    for (int line = -1; line < static_cast<int>(recordsView.lines.size()); ++line) {
        records.LinePressed(line);
        EXPECT_EQ(recordsView.selected, -1) << line;
    }
}

TEST_F(RunnersWindows, TheChartWaitsForTheMapAndSaysWhenThereIsNoStart) {
    ChartWindowLogic chart(data);
    chart.SetView(&view);
    chart.Open(Shown("ALPHA"), nullptr, 0.42);
    EXPECT_EQ(view.lines,
              std::vector<std::string>{"Finding the horses of every race of the data set: 42%"});
    EXPECT_EQ(view.selected, -1);
    EXPECT_EQ(chart.Key(Command::kRun).kind, WindowAction::Kind::kNone);
    chart.MapProgress(&map, 1);
    EXPECT_EQ(view.selected, 6);
    EXPECT_EQ(chart.Key(Command::kRun).horseName, "ALPHA");
    // Later words from the worker (the map again, as each job's end sends it) leave the runner
    // the user chose where it is.
    chart.Key(Command::kDown);
    chart.Key(Command::kDown);
    chart.MapProgress(&map, 1);
    EXPECT_EQ(view.selected, 8);
    EXPECT_EQ(chart.Key(Command::kRun).horseName, "ECHO");

    chart.Open(Shown("DELTA"), &map, 1);  // no start on file
    EXPECT_EQ(view.lines,
              std::vector<std::string>{"No start to chart: look up a horse with races first."});
}

// F5 in the chart: the race it shows, replayed in the field window as its field stood that
// morning, the chart's runners in its order with where each finished, no block holding a start
// on or after the race's day; the caption and the files' name say which race and day. Delete
// takes a runner out (and it stays out when the rows are made again); a name typed leaves the
// replay for the field of names.
TEST_F(RunnersWindows, TheChartsRaceReplayedInTheFieldWindow) {
    ChartWindowLogic chart(data);
    chart.SetView(&view);
    chart.Open(Shown("DELTA"), &map, 1);
    EXPECT_FALSE(chart.ShownStart());  // no start to chart
    chart.Open(Shown("ALPHA"), nullptr, 0.5);
    ASSERT_TRUE(chart.ShownStart());  // its race is known before the map is

    testing::RecordingFieldView fieldView;
    {
        std::ofstream(folder_.path() + "Field.txt") << "ECHO\r\n";  // the list of before
    }
    FieldWindowLogic window(data, folder_.path() + "Field.txt");
    window.SetView(&fieldView);
    window.Load();
    window.OpenReplay(*chart.ShownStart(), kToday, nullptr, 0.5);
    EXPECT_EQ(fieldView.lines,
              std::vector<std::string>{"Finding the horses of every race of the data set: 50%"});
    const std::string race = ReplayedRaceOf(*chart.ShownStart()).race;
    EXPECT_EQ(fieldView.title,
              "Stalvo32: field of " + race + " ON 2018-02-03, AS IT STOOD THAT MORNING");
    EXPECT_EQ(window.fileName(), race);
    EXPECT_EQ(IsoDateText(window.day()), "2018-02-03");
    EXPECT_EQ(window.mapDay(), DateToDayNumber(kToday));

    struct Case {
        const char* day;
        std::vector<std::string> names;  // the rows' NAME cells, in finishing order
    };
    const Case cases[] = {
        {"2018-02-03", {"ALPHA", "(not on file)", "ECHO", "(not on file)"}},
        {"2018-01-06", {"ALPHA", "BRAVO", "CHARLIE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        chart.MapProgress(&map, 1);
        window.OpenReplay(*chart.ShownStart(), kToday, nullptr, 0.5);
        window.MapProgress(&map, 1);
        EXPECT_EQ(IsoDateText(window.day()), c.day);
        const Field& field = window.field();
        ASSERT_TRUE(field.replayed());
        ASSERT_EQ(field.rows().size(), c.names.size());
        ASSERT_EQ(fieldView.lines.size(), c.names.size() + 1);
        EXPECT_TRUE(fieldView.lines[0].ends_with("RACE FIN"));
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            const FieldRow& row = field.rows()[i];
            EXPECT_EQ(row.Cell(FieldColumn::kName).text, c.names[i]);
            EXPECT_EQ(row.Cell(FieldColumn::kRaceFinish).text, std::to_string(i + 1));
            EXPECT_TRUE(fieldView.lines[i + 1].ends_with(std::to_string(i + 1)));
            for (std::size_t k = 1; k <= row.shown.count; ++k) {
                EXPECT_LT(KeyDay(row.shown.table.Slot(k), kEntryHalf), field.replayed()->day);
            }
        }
        chart.Key(Command::kOlder);
    }

    // The race of 2018-01-06: Enter shows a runner's block, Delete takes BRAVO out, and a sort
    // (which makes the rows again) leaves it out; the kept list is not touched.
    using Kind = FieldAction::Kind;
    EXPECT_EQ(window.Key(Command::kRun, false).horseName, "ALPHA");  // the first row chosen
    window.Key(Command::kDown, false);
    window.Key(Command::kRemove, false);
    window.Key(Command::kSortNext, false);
    ASSERT_EQ(window.field().rows().size(), 2u);
    EXPECT_EQ(window.field().rows()[1].Cell(FieldColumn::kName).text, "CHARLIE");
    EXPECT_EQ(fieldView.lines.size(), 5u);  // the table and its sort, no note of the list
    EXPECT_EQ(window.names(), std::vector<std::string>{"ECHO"});  // the kept list untouched

    // A name typed: the field of names again, under its own caption.
    window.BoxEdited("ECHO", {});
    EXPECT_EQ(window.Key(Command::kRun, true).kind, Kind::kNone);
    EXPECT_FALSE(window.replay());
    EXPECT_FALSE(window.field().replayed());
    EXPECT_EQ(window.names(), (std::vector<std::string>{"ECHO", "ECHO"}));
    EXPECT_EQ(fieldView.title, "Stalvo32: field");
    EXPECT_EQ(window.fileName(), "FIELD");
    EXPECT_EQ(window.day(), DateToDayNumber(kToday));

    // A race the charts no longer hold.
    RaceEntry gone{};
    CopyBytes(MakeChartKey(DateToDayNumber(kToday), 5, 9, 0), 0, gone, 0, kChartKeySize);
    window.OpenReplay(gone, kToday, &map, 1);
    EXPECT_EQ(fieldView.lines,
              std::vector<std::string>{
                  "This race is no longer in the charts: the data set has changed."});
}

TEST_F(RunnersWindows, RecordsListThePresentTrainerAndThePeopleOfEveryShownStart) {
    RecordsWindowLogic records(data);
    records.SetView(&view);
    records.Open(Shown("ALPHA"), &map, 1);
    ASSERT_EQ(view.lines.size(), 9u);
    EXPECT_EQ(view.lines[0], "TRAINERS AND JOCKEYS OF ALPHA");
    EXPECT_EQ(view.lines[2].substr(22), "365 days to 30Dec18           whole data set");
    // present trainer first, then the starts' trainers, then their jockeys; each once
    EXPECT_EQ(view.lines[4],
              "T*jones ann                5    3    1    1  60.0%       6    4    1    1  66.7%");
    EXPECT_EQ(view.lines[5].substr(0, 22), "J doe jane            ");
    EXPECT_EQ(view.lines[5].substr(22),
              "     4    2    1    0  50.0%       5    3    1    0  60.0%");
    EXPECT_EQ(view.lines[6].substr(0, 22), "J smith john          ");
    for (const std::string& line : view.lines) {
        EXPECT_LE(line.size(), 80u);
    }
    EXPECT_EQ(records.Key(Command::kCopy).kind, WindowAction::Kind::kCopy);
    // The chart's own keys mean nothing here.
    const auto shown = view.lines;
    EXPECT_EQ(records.Key(Command::kDown).kind, WindowAction::Kind::kNone);
    EXPECT_EQ(records.Key(Command::kRun).kind, WindowAction::Kind::kNone);
    EXPECT_EQ(view.lines, shown);
    EXPECT_EQ(records.Key(Command::kClose).kind, WindowAction::Kind::kClose);

    records.Open(Shown("ALPHA"), nullptr, 0.5);
    EXPECT_EQ(view.lines,
              std::vector<std::string>{"Finding the horses of every race of the data set: 50%"});
}

// A set of its own: UNRACED never ran and has trainer 1; RIDERLESS ran without a jockey (code
// 0) and with two jockey codes the files do not name; a field of 31, its last RIDERLESS; AFTER
// (trainer 2) ran once, after them.
class PeopleAndFields : public RunnersWindows {
  protected:
    void SetUp() override {
        std::string field;
        for (int i = 0; i < 30; ++i) {
            field += R"({"horse": "FIELD )" + std::string(1, static_cast<char>('A' + i / 26)) +
                     std::string(1, static_cast<char>('A' + i % 26)) +
                     R"(", "jockey": 1, "trainer": 1},)";
        }
        std::string horses;
        for (int i = 0; i < 30; ++i) {
            horses += R"({"name": "FIELD )" + std::string(1, static_cast<char>('A' + i / 26)) +
                      std::string(1, static_cast<char>('A' + i % 26)) +
                      R"(", "foaled": 2014, "trainer": 1},)";
        }
        datatool::BuildDataSet(R"({
          "jockeys": [{"code": 1, "name": "SMITH JOHN"}],
          "trainers": [{"code": 1, "name": "JONES ANN"}, {"code": 2, "name": "BROWN BOB"}],
          "horses": [)" + horses + R"(
                     {"name": "AFTER", "foaled": 2015, "trainer": 2},
                     {"name": "UNRACED", "foaled": 2015, "trainer": 1},
                     {"name": "RIDERLESS", "foaled": 2014, "trainer": 1}],
          "races": [
            {"date": "2018-03-03", "track": 5, "race": 1, "distance": 1320,
             "entries": [{"horse": "RIDERLESS", "jockey": 7, "trainer": 1}]},
            {"date": "2018-04-07", "track": 5, "race": 2, "distance": 1320,
             "entries": [{"horse": "RIDERLESS", "jockey": 9, "trainer": 1}]},
            {"date": "2018-05-05", "track": 5, "race": 3, "distance": 1320,
             "entries": [)" + field +
                                   R"({"horse": "RIDERLESS", "trainer": 1}]},
            {"date": "2018-06-02", "track": 5, "race": 1, "distance": 1320,
             "entries": [{"horse": "AFTER", "trainer": 2}]}]})",
                               dataFolder());
        data.OpenAll(dataFolder());
        map = LoadOrBuildRunnerMap(platform::DiskFiles(), dataFolder(), folder_.path() + "R.map",
                                   DateToDayNumber(kToday), nullptr)
                  .map;
    }
};

TEST_F(PeopleAndFields, AHorseWithNoStartHasItsOwnTrainerOverTheDaysToToday) {
    const std::vector<std::string> lines = RecordsLines(data, map, Shown("UNRACED"));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "TRAINERS AND JOCKEYS OF UNRACED");
    EXPECT_EQ(lines[2].substr(22), "365 days to 30Dec18           whole data set");
    // Trainer 1 had every one of the 33 starts; one win, in the race of 31.
    EXPECT_EQ(lines[4],
              "T*jones ann               33    3    1    1   9.1%      33    3    1    1   9.1%");
    EXPECT_EQ(lines.size(), 7u);
}

TEST_F(PeopleAndFields, PeopleNotOnFileAreOneLineWithoutCounts) {
    const std::vector<std::string> lines = RecordsLines(data, map, Shown("RIDERLESS"));
    // Its present trainer, then its jockeys: codes 0, 9 and 7, none on file, one line.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4].substr(0, 12), "T*jones ann ");
    EXPECT_EQ(lines[5], "J (not on file)");
    EXPECT_EQ(lines[6], "");
}

TEST_F(PeopleAndFields, TheThirtyFirstFinisherHasItsPlace) {
    const ShownRaces shown = Shown("RIDERLESS");
    const ChartText chart = ChartOfStart(data, map, shown, 1);
    ASSERT_EQ(chart.runners.size(), 31u);
    EXPECT_EQ(chart.lines[0], "START 1 OF 3 OF RIDERLESS (THE NEWEST)");
    EXPECT_EQ(chart.lines.back().substr(0, 14), " 31- RIDERLESS");
    EXPECT_EQ(chart.lines[chart.firstRunnerLine + 29].substr(0, 4), " 30-");
}

TEST_F(PeopleAndFields, ARaceCountingMoreEntriesThanAKeyNumbersListsThirtyOne) {
    // The race of 31 made to count 33 in its race record: the records after its 31st entry are
    // its closing record and the next race's, none of them a runner.
    const ShownRaces shown = Shown("RIDERLESS");
    ChartRecord race{};
    const std::int32_t found =
        data.charts.FindRace(Bytes(shown.table.Slot(1)).first(kChartKeySize), race);
    ASSERT_GT(found, 0);
    data.CloseAll();
    {
        std::fstream file(dataFolder() + "CHART.IDX",
                          std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(found) * kChartRecordSize + kEntryCountOffset);
        file.put(static_cast<char>(33));
    }
    data.OpenAll(dataFolder());
    const ChartText chart = ChartOfStart(data, map, Shown("RIDERLESS"), 1);
    ASSERT_EQ(chart.runners.size(), 31u);
    EXPECT_EQ(chart.lines.back().substr(0, 14), " 31- RIDERLESS");
    EXPECT_EQ(chart.lines[3].substr(chart.lines[3].size() - 2), "31");
}

// A set of its own for the margin and figure columns: each horse's one race on one course and
// going, its field after it with margins of 60 lengths and more.
class MarginsAndMarks : public RunnersWindows {
  protected:
    void SetUp() override {
        datatool::BuildDataSet(R"({
          "jockeys": [{"code": 1, "name": "SMITH JOHN"}],
          "trainers": [{"code": 1, "name": "JONES ANN"}],
          "horses": [{"name": "SLOPPY", "foaled": 2014, "trainer": 1},
                     {"name": "MUDDY", "foaled": 2014, "trainer": 1},
                     {"name": "FASTDIRT", "foaled": 2014, "trainer": 1},
                     {"name": "SOFTTURF", "foaled": 2014, "trainer": 1},
                     {"name": "OTHERDIRT", "foaled": 2014, "trainer": 1},
                     {"name": "SIXTY", "foaled": 2014, "trainer": 1},
                     {"name": "ALMOST", "foaled": 2014, "trainer": 1},
                     {"name": "NOMARGIN", "foaled": 2014, "trainer": 1}],
          "races": [
            {"date": "2018-03-03", "track": 5, "race": 1, "distance": 1320,
             "surface": 0, "condition": 2, "values": [30, 30, 30],
             "entries": [{"horse": "SLOPPY", "jockey": 1, "trainer": 1, "margin": 0, "figure": 35},
                         {"horse": "SIXTY", "jockey": 1, "trainer": 1, "margin": 240, "figure": 9},
                         {"horse": "ALMOST", "jockey": 1, "trainer": 1, "margin": 239},
                         {"horse": "NOMARGIN", "jockey": 1, "trainer": 1}]},
            {"date": "2018-03-04", "track": 5, "race": 1, "distance": 1320,
             "surface": 0, "condition": 3, "values": [30, 30, 30],
             "entries": [{"horse": "MUDDY", "jockey": 1, "trainer": 1, "figure": 20}]},
            {"date": "2018-03-05", "track": 5, "race": 1, "distance": 1320,
             "surface": 0, "condition": 0, "values": [30, 30, 30],
             "entries": [{"horse": "FASTDIRT", "jockey": 1, "trainer": 1, "figure": 20}]},
            {"date": "2018-03-06", "track": 5, "race": 1, "distance": 1320,
             "surface": 1, "condition": 3, "values": [30, 30, 30],
             "entries": [{"horse": "SOFTTURF", "jockey": 1, "trainer": 1, "figure": 20}]},
            {"date": "2018-03-07", "track": 5, "race": 1, "distance": 1320,
             "surface": 2, "condition": 2, "values": [30, 30, 30],
             "entries": [{"horse": "OTHERDIRT", "jockey": 1, "trainer": 1, "figure": 20}]}]})",
                               dataFolder());
        data.OpenAll(dataFolder());
        map = LoadOrBuildRunnerMap(platform::DiskFiles(), dataFolder(), folder_.path() + "R.map",
                                   DateToDayNumber(kToday), nullptr)
                  .map;
    }

    // The last two columns of runner `i`'s line in the chart of `horse`'s newest start: its
    // margin and its figure.
    std::pair<std::string, std::string> MarginAndFigure(const std::string& horse, std::size_t i) {
        const ChartText chart = ChartOfStart(data, map, Shown(horse), 1);
        std::istringstream words(chart.lines.at(chart.firstRunnerLine + i));
        std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
        return {all.at(all.size() - 2), all.back()};
    }
};

TEST_F(MarginsAndMarks, AMarginOfSixtyLengthsIsShownAndAFigureKeepsTheBlocksWetMark) {
    // The winner shows the second's margin, as the block does: 240 quarters are 60 lengths.
    EXPECT_EQ(MarginAndFigure("SLOPPY", 0).first, "60.0");
    EXPECT_EQ(MarginAndFigure("SLOPPY", 1).first, "60.0");
    EXPECT_EQ(MarginAndFigure("SLOPPY", 2).first, "59.3");
    EXPECT_EQ(MarginAndFigure("SLOPPY", 3).first, "-");
    // The figure's mark: "." on a wet dirt track (sloppy or muddy), "-" on turf, none else.
    const struct {
        const char* horse;
        char mark;  // 0: none
    } marks[] = {
        {"SLOPPY", '.'}, {"MUDDY", '.'}, {"OTHERDIRT", '.'}, {"FASTDIRT", 0}, {"SOFTTURF", '-'}};
    for (const auto& m : marks) {
        const std::string figure = MarginAndFigure(m.horse, 0).second;
        ASSERT_FALSE(figure.empty()) << m.horse;
        if (m.mark == 0) {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(figure[0]))) << m.horse << figure;
        } else {
            EXPECT_EQ(figure[0], m.mark) << m.horse << " " << figure;
            EXPECT_EQ(figure.size(), 3u) << m.horse << " " << figure;
        }
        if (m.mark == 0) {
            continue;
        }
        // As in the block, where the figure box holds the same mark and number.
        NoPicker picker;
        NeighbourData neighbours;
        MemoryReportTarget report;
        RunReport(data, m.horse, kToday, report, picker, neighbours);
        EXPECT_NE(report.text().find(figure), std::string::npos)
            << m.horse << ": " << figure << " is not in the block";
    }
}

TEST(WinPercentTest, RoundsToATenthAndShowsADashWithoutStarts) {
    struct Case {
        PlaceCounts counts;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, "-"},       {{3, 1, 0, 0}, "33.3%"},
        {{3, 2, 0, 0}, "66.7%"},   {{8, 1, 0, 0}, "12.5%"},
        {{1, 1, 0, 0}, "100.0%"},  {{2000, 1, 0, 0}, "0.1%"},
        {{4000, 1, 0, 0}, "0.0%"}, {{4000000000u, 4000000000u, 0, 0}, "100.0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinPercentText(c.counts), c.text) << c.counts.starts << " " << c.counts.wins;
    }
}

}  // namespace
}  // namespace stalvo::viewer
