// The horse as it stood on the morning of a day: its block is the block a data set without the
// starts on and after that day gives, its present trainer that of its last start before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/day_number.h"
#include "data/report_run.h"
#include "tests/run/run_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/source.h"
#include "tools/datatool/writer.h"
#include "viewer/run/run_report.h"

namespace stalvo {
namespace {

using testing::FixturePath;
using testing::ScriptedPicker;

struct RunResult {
    std::string block;
    ShownRaces shown;
};

RunResult RunOf(DataSet& data, const std::string& name, const CalendarDate& day, bool asOf) {
    MemoryReportTarget target;
    ScriptedPicker picker;
    NeighbourData neighbours;
    RunResult run;
    RunReport(data, name, day, target, picker, neighbours, &run.shown, asOf);
    run.block = target.text();
    return run;
}

// The fixture with only the races before `day`, and `horse`'s present trainer made that of its
// last start before `day` (kept when it has none).
datatool::Source Before(datatool::Source source, DayNumber day, const std::string& horse) {
    std::erase_if(source.races, [day](const datatool::Race& race) { return race.day >= day; });
    for (std::size_t h = 0; h < source.horses.size(); ++h) {
        if (source.horses[h].name != horse) {
            continue;
        }
        DayNumber latest = 0;
        for (const datatool::Race& race : source.races) {
            for (const datatool::Entry& entry : race.entries) {
                if (entry.horse == h && race.day >= latest) {
                    latest = race.day;
                    source.horses[h].trainer = entry.trainer;
                }
            }
        }
    }
    return source;
}

class OpenSource {
  public:
    explicit OpenSource(const datatool::Source& source) : folder_("stalvo-asof") {
        datatool::WriteDataSet(source, folder_.path());
        data.OpenAll(folder_.path());
    }
    ~OpenSource() { data.CloseAll(); }
    DataSet data;

  private:
    test::ScratchFolder folder_;
};

TEST(AsOfDay, TheBlockIsThatOfTheSetWithoutTheStartsOnAndAfterTheDay) {
    const datatool::Source source =
        datatool::ParseSource(datatool::ReadTextFile(FixturePath("as_of.json")));
    OpenSource whole(source);
    struct Case {
        std::string horse;
        CalendarDate day;
        std::uint16_t starts;  // the starts the block shows
    };
    const std::vector<Case> cases = {
        {"EDGER", {2018, 3, 3}, 2},    // a start on the day is left out
        {"EDGER", {2018, 3, 4}, 3},    // the day before is in
        {"EDGER", {2018, 2, 3}, 1},    // the trainer of the start before, not today's
        {"EDGER", {2018, 6, 2}, 3},    // the latest start left out: the chain walked past it
        {"EDGER", {2017, 12, 31}, 1},  // the first day of the data is in
        {"LATE", {2018, 3, 4}, 1},    {"RIVAL", {2018, 6, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horse + " as of " + std::to_string(c.day.year) + "-" +
                     std::to_string(c.day.month) + "-" + std::to_string(c.day.day));
        const DayNumber day = DateToDayNumber(c.day.year, c.day.month, c.day.day);
        OpenSource before(Before(source, day, c.horse));
        const RunResult asOf = RunOf(whole.data, c.horse, c.day, true);
        const RunResult plain = RunOf(before.data, c.horse, c.day, false);
        EXPECT_TRUE(asOf.shown.blockWritten);
        EXPECT_EQ(asOf.shown.count, c.starts);
        EXPECT_EQ(asOf.block, plain.block);
        EXPECT_EQ(asOf.shown.table.entries, plain.shown.table.entries);
        for (std::size_t k = 1; k <= asOf.shown.count; ++k) {
            EXPECT_LT(KeyDay(asOf.shown.table.Slot(k), kEntryHalf), day);
        }
    }
}

TEST(AsOfDay, AHorseWithoutAStartBeforeTheDayIsFoundWithoutABlock) {
    testing::OpenDataSet set("as_of.json");
    for (const auto& [horse, day] : std::vector<std::pair<std::string, CalendarDate>>{
             {"EDGER", {2017, 12, 30}}, {"LATE", {2018, 3, 3}}, {"LATE", {2010, 1, 1}}}) {
        SCOPED_TRACE(horse);
        const RunResult run = RunOf(set.data, horse, day, true);
        EXPECT_EQ(run.block, "");
        EXPECT_FALSE(run.shown.blockWritten);
        EXPECT_EQ(run.shown.horseName, horse);
        EXPECT_EQ(run.shown.count, 0);
    }
}

TEST(AsOfDay, AChainThatLeadsForwardInTimeEndsTheWalk) {
    // ROUNDER's start of 2018-08-04 names the later one of 2018-10-06 as its previous: a loop.
    testing::OpenDataSet set("../../fixtures/chain_edges.json");
    const RunResult before = RunOf(set.data, "ROUNDER", {2018, 8, 1}, true);
    EXPECT_FALSE(before.shown.blockWritten);
    const RunResult between = RunOf(set.data, "ROUNDER", {2018, 9, 2}, true);
    ASSERT_TRUE(between.shown.blockWritten);
    EXPECT_EQ(KeyDay(between.shown.table.Slot(1), kEntryHalf), DateToDayNumber(2018, 9, 1));
}

TEST(AsOfDay, AfterTheLastStartTheRunIsTheRunWithoutADay) {
    // EDGER's last start was with its present trainer: nothing differs.
    testing::OpenDataSet set("as_of.json");
    const CalendarDate day{2018, 6, 3};
    const RunResult asOf = RunOf(set.data, "EDGER", day, true);
    const RunResult plain = RunOf(set.data, "EDGER", day, false);
    EXPECT_EQ(asOf.block, plain.block);
    EXPECT_EQ(asOf.shown.count, 4);
}

}  // namespace
}  // namespace stalvo
