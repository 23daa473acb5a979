// The searches and the race history allocate nothing: a lookup works in fixed-size state.
#include <gtest/gtest.h>

#include "data/data_set.h"
#include "data/lookup.h"
#include "data_fixture.h"
#include "tests/support/alloc_count.h"

namespace stalvo {
namespace {

using testing::Key;

TEST(AllocationTest, SearchesAndRaceHistoryAllocateNothing) {
    test::ScratchFolder folder;
    std::vector<testing::Race> races;
    testing::ByteVec previous = testing::kNoKey;
    for (unsigned i = 0; i < 9; ++i) {
        testing::Race race;
        race.key = Key{1000 + i, 3, 4};
        race.entries.resize(3);
        race.entries[0].previous = previous;
        previous = race.key.WithEntry(1).Bytes4();
        races.push_back(race);
    }
    testing::WriteCharts(folder.path(), races);
    testing::Horse horse;
    horse.name = "A VERY LONG HORSE NAME X";
    horse.latest = previous;
    testing::WriteHorses(folder.path(), {horse});
    // Read straight from the files, and through a data set's block cache, whose blocks are
    // read into memory taken when the set was made: its misses allocate nothing either.
    const auto check = [&](Charts& charts, Horses& horses, DataFiles* files, const char* what) {
        SCOPED_TRACE(what);
        charts.OpenChartFiles(folder.path());
        horses.OpenHorseFiles(folder.path());
        const std::string wanted = horse.name;
        const std::string missing = "A VERY LONG HORSE NAME Y";
        ReportRun run;
        run.StartDay = 1;
        run.CurrentName = wanted;
        LookupHorse(horses, run);
        ASSERT_GT(run.LookupResult, 0);

        const testing::ByteVec raceKey = Key{1004, 3, 4, 2}.Bytes4();
        const auto before = testing_support::AllocationCount();
        if (files != nullptr) {
            files->StartRun();  // the stamp checks of a new run
        }
        const std::int32_t found = horses.FindHorse(wanted);
        const std::int32_t notFound = horses.FindHorse(missing);
        const std::int32_t race = charts.FindRace(raceKey, charts.chartRecordBuffer());
        GatherRaces(charts, run, RaceLimit);
        const auto after = testing_support::AllocationCount();

        EXPECT_EQ(found, 1);
        EXPECT_LT(notFound, 0);
        EXPECT_GT(race, 0);
        EXPECT_EQ(run.RaceCount, 7);
        EXPECT_EQ(after - before, 0);
    };
    Charts charts;
    Horses horses;
    check(charts, horses, nullptr, "straight from the files");
    DataSet set;
    check(set.charts, set.horses, &set.files, "through the block cache");
    EXPECT_GT(set.systemReadCount(), 0u);
}

}  // namespace
}  // namespace stalvo
