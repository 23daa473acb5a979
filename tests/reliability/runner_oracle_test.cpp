// The slow reading of the chains that fuzz_runner_build holds every built runner map against:
// it agrees with the map on the runner fixtures, and it tells a map that names a wrong horse,
// leaves an entry out or miscounts a person.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "common/day_number.h"
#include "common/platform/file.h"
#include "data/chart_record.h"
#include "data/race_map.h"
#include "fuzz/runner_oracle.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"

namespace stalvo {
namespace {

DayNumber Day(int year, int month, int day) {
    return DateToDayNumber(CalendarDate{static_cast<std::uint16_t>(year),
                                        static_cast<std::uint16_t>(month),
                                        static_cast<std::uint16_t>(day)});
}

class RunnerOracle : public ::testing::Test {
  protected:
    void Make(const std::string& fixture) {
        datatool::BuildDataSetFromFile(
            std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/" + fixture, folder_.path());
    }
    void MakeFrom(const std::string& json) { datatool::BuildDataSet(json, folder_.path()); }

    RaceMap Build(DayNumber today) {
        auto& disk = platform::DiskFiles();
        auto chartMap = disk.OpenInput(folder_.path() + "CHART.MAP");
        auto chartIndex = disk.OpenInput(folder_.path() + "CHART.IDX");
        auto horseIndex = disk.OpenInput(folder_.path() + "HORSE.IDX");
        return BuildRaceMap({*chartMap, *chartIndex, *horseIndex}, today, nullptr);
    }

    fuzz::SlowRunners Read(DayNumber today) {
        return fuzz::ReadRunnersSlowly(platform::DiskFiles(), folder_.path(), today);
    }

    test::ScratchFolder folder_{"stalvo-oracle"};
};

// Every fixture with races: good chains, a horse with no start, a chain starting in a race
// CHART.MAP lacks, loops, links out of their race and into another horse's entry, two runs;
// counted for a day whose year begins with runners.json's 2017 race, the day after, and later,
// and counted again for the day after each.
TEST_F(RunnerOracle, AgreesWithTheBuiltMapOnTheRunnerFixtures) {
    for (const char* fixture :
         {"runners.json", "broken_chain.json", "two_runs.json", "people_gaps.json",
          "twelve_races.json", "one_horse.json", "chain_edges.json"}) {
        Make(fixture);
        for (const DayNumber today : {Day(2018, 6, 3), Day(2018, 6, 4), Day(2018, 12, 31)}) {
            SCOPED_TRACE(std::string(fixture) + " day " + std::to_string(today));
            const fuzz::SlowRunners reading = Read(today);
            EXPECT_FALSE(reading.horseOfEntry.empty());
            RaceMap map = Build(today);
            EXPECT_EQ(fuzz::CompareRunners(reading, map), "");
            const auto nextDay = static_cast<DayNumber>(today + 1);
            auto chartIndex = platform::DiskFiles().OpenInput(folder_.path() + "CHART.IDX");
            RecountPeople(map, *chartIndex, nextDay, nullptr);
            EXPECT_EQ(
                fuzz::ComparePeople(
                    fuzz::CountPeopleSlowly(platform::DiskFiles(), folder_.path(), nextDay), map),
                "");
        }
    }
}

// What the reading itself finds on runners.json, worked out by hand from the fixture: the
// 2017 race counts for the whole set only, and the race CHART.MAP lacks counts for nobody.
TEST_F(RunnerOracle, ReadsTheChainsAndCountsOfTheFixture) {
    Make("runners.json");
    const fuzz::SlowRunners reading = Read(Day(2018, 12, 31));
    EXPECT_EQ(reading.jockeys.at(1).whole, (PlaceCounts{7, 3, 2, 2}));
    EXPECT_EQ(reading.jockeys.at(1).lastYear, (PlaceCounts{7, 3, 2, 2}));
    EXPECT_EQ(reading.jockeys.at(2).whole, (PlaceCounts{5, 3, 1, 0}));
    // ALPHA, BRAVO and CHARLIE fill the 2018-01-06 race; BRAVO's 2017 start; ECHO; LOOPER
    // twice; SKIPPER; GOLF; ALPHA again in race 2. FOXTROT's chain starts outside the map.
    EXPECT_EQ(reading.horseOfEntry.size(), 10u);
    // The 2017-06-03 race is the first day of the year that ends on 2018-06-02.
    const auto yearStarts = [&](DayNumber today) {
        std::uint32_t starts = 0;
        for (const auto& [code, counts] :
             fuzz::CountPeopleSlowly(platform::DiskFiles(), folder_.path(), today).jockeys) {
            starts += counts.lastYear.starts;
        }
        return starts;
    };
    EXPECT_EQ(yearStarts(Day(2018, 6, 3)), yearStarts(Day(2018, 6, 4)) + 1);
}

// tests/fixtures/chain_edges.json: a link back into another entry of the horse's own race ends
// the walk (a horse runs once in a race); a loop through three races names each entry once; a
// link to entry 0 (a race record) ends the walk.
TEST_F(RunnerOracle, EndsTheWalkAtItsOwnRaceALoopAndEntryZero) {
    Make("chain_edges.json");
    const DayNumber today = Day(2018, 12, 31);
    const fuzz::SlowRunners reading = Read(today);
    const RaceMap map = Build(today);
    const auto horseAt = [&](DayNumber day, unsigned track, unsigned race, unsigned k) {
        const MappedRace* mapped =
            map.FindRaceByKey(ChartKeyValue(MakeChartKey(day, track, race, 0)));
        if (mapped == nullptr) {
            ADD_FAILURE() << "no race on day " << day;
            return RaceMap::kNoHorse;
        }
        const auto found = reading.horseOfEntry.find(std::int64_t{mapped->record} + k);
        return found == reading.horseOfEntry.end() ? RaceMap::kNoHorse : found->second;
    };
    // HORSE.IDX is in name order: NOBODY 1, ROUNDER 2, TWICER 3, ZERO 4.
    EXPECT_EQ(horseAt(Day(2018, 7, 7), 5, 7, 2), 3u);
    EXPECT_EQ(horseAt(Day(2018, 7, 7), 5, 7, 1), RaceMap::kNoHorse);
    EXPECT_EQ(horseAt(Day(2018, 10, 6), 6, 3, 1), 2u);
    EXPECT_EQ(horseAt(Day(2018, 8, 4), 6, 1, 1), 2u);
    EXPECT_EQ(horseAt(Day(2018, 9, 1), 6, 2, 2), 2u);
    EXPECT_EQ(horseAt(Day(2018, 9, 1), 6, 2, 1), 4u);
    EXPECT_EQ(reading.horseOfEntry.size(), 5u);
    EXPECT_EQ(fuzz::CompareRunners(reading, map), "");
}

// Entry records whose own key disagrees with the link to them are read by their place, as the
// race history reads them: ALPHA's win in runners.json (record 10) keyed as entry 31, ECHO's
// third place (record 12) keyed as another race's entry. The reading and the map agree.
TEST_F(RunnerOracle, ReadsAnEntryByItsPlaceWhateverItsOwnKeySays) {
    Make("runners.json");
    const std::string path = folder_.path() + "CHART.IDX";
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 13 * kChartRecordSize);
    bytes[10 * kChartRecordSize + 3] = static_cast<char>(bytes[10 * kChartRecordSize + 3] | 0x1F);
    const ChartKey other = MakeChartKey(Day(2018, 3, 3), 5, 3, 1);
    std::copy(other.begin(), other.end(), bytes.begin() + 12 * kChartRecordSize);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const DayNumber today = Day(2018, 12, 31);
    const fuzz::SlowRunners reading = Read(today);
    // HORSE.IDX in name order: ALPHA 1, ECHO 5.
    EXPECT_EQ(reading.horseOfEntry.at(10), 1u);
    EXPECT_EQ(reading.horseOfEntry.at(5), 1u);
    EXPECT_EQ(reading.horseOfEntry.at(12), 5u);
    EXPECT_EQ(fuzz::CompareRunners(reading, Build(today)), "");
}

// The comparison finds each kind of wrong map.
TEST_F(RunnerOracle, TellsAWrongHorseAMissingEntryAndAMiscount) {
    Make("runners.json");
    const DayNumber today = Day(2018, 12, 31);
    const fuzz::SlowRunners reading = Read(today);
    const RaceMap built = Build(today);
    std::size_t named = 0;
    while (named < built.horses.size() && built.horses[named] == RaceMap::kNoHorse) {
        ++named;
    }
    ASSERT_LT(named, built.horses.size());

    RaceMap wrongHorse = built;
    wrongHorse.horses[named] += 1;
    EXPECT_NE(fuzz::CompareRunners(reading, wrongHorse).find("the map names horse"),
              std::string::npos);

    RaceMap leftOut = built;
    leftOut.horses[named] = RaceMap::kNoHorse;
    EXPECT_NE(fuzz::CompareRunners(reading, leftOut).find("the map names no horse"),
              std::string::npos);

    RaceMap miscounted = built;
    ++miscounted.trainers.Change(1).whole.thirds;
    EXPECT_NE(fuzz::CompareRunners(reading, miscounted).find("trainer 1"), std::string::npos);

    RaceMap yearMiscounted = built;
    --yearMiscounted.jockeys.Change(2).lastYear.wins;
    EXPECT_NE(fuzz::CompareRunners(reading, yearMiscounted).find("jockey 2"), std::string::npos);
}

}  // namespace
}  // namespace stalvo
