/*
 * Checks the generator of synthetic data sets: equal options give equal files, the content is
 * varied, options outside the limits are refused and very small sets still pass CheckDataSet.
 * Synthesize returns a Source in memory; the tests either inspect it directly or write it with
 * WriteDataSet and look at the files.
 */
#include "tools/datatool/synth.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/support/scratch_folder.h"
#include "tests/tools/test_files.h"
#include "tools/datatool/check.h"
#include "tools/datatool/writer.h"

namespace stalvo::datatool {
namespace {

using namespace stalvo::datatool::testing;

TEST(SynthTest, SameSeedSameFilesOtherSeedOtherFiles) {
    const SynthOptions options{1500, 42, DateToDayNumber(2022, 12, 31)};
    ScratchFolder a;
    ScratchFolder b;
    ScratchFolder c;
    WriteDataSet(Synthesize(options), a.path());
    WriteDataSet(Synthesize(options), b.path());
    WriteDataSet(Synthesize(SynthOptions{1500, 43, options.end}), c.path());
    for (const char* name : kDataFiles) {
        EXPECT_EQ(FileBytes(a / name), FileBytes(b / name)) << name;
    }
    // Another seed has to change the races and the horses; the other six files are not compared.
    EXPECT_NE(FileBytes(a / "CHART.IDX"), FileBytes(c / "CHART.IDX"));
    EXPECT_NE(FileBytes(a / "HORSE.IDX"), FileBytes(c / "HORSE.IDX"));
    EXPECT_TRUE(CheckDataSet(LoadRawDataSet(a.path())).empty());
}

// What makes a set worth testing the viewer on.
TEST(SynthTest, SetIsVaried) {
    const SynthOptions options{4000, 5, DateToDayNumber(2023, 12, 31)};
    const Source source = Synthesize(options);
    ASSERT_EQ(source.horses.size(), 4000u);

    std::set<std::size_t> fieldSizes;
    std::set<unsigned> tracks;
    std::set<unsigned> kinds;
    bool sprint = false;
    bool route = false;
    bool turf = false;
    bool dirt = false;
    bool runTwoRace = false;
    bool runOneRace = false;
    DayNumber last = 0;
    std::vector<std::set<std::uint16_t>> trainersOf(source.horses.size());
    std::vector<std::vector<DayNumber>> daysOf(source.horses.size());
    for (const Race& race : source.races) {
        fieldSizes.insert(race.entries.size());
        tracks.insert(race.track);
        // Bit 0 is tested first, then bit 1, and only when both are clear do bits 3 and 4 give a
        // kind from 0 to 3. Class byte 72 has both low bits clear, and 72 >> 3 is 9, whose low two
        // bits give kind 1.
        kinds.insert(race.classByte & 1   ? 4u
                     : race.classByte & 2 ? 5u
                                          : (race.classByte >> 3) & 3u);
        sprint = sprint || race.distance < 1760;
        route = route || race.distance >= 1760;
        turf = turf || (race.surface & 1) != 0;
        dirt = dirt || (race.surface & 1) == 0;
        runOneRace = runOneRace || race.run == 1;
        runTwoRace = runTwoRace || race.run == 2;
        last = std::max(last, race.day);
        for (const Entry& entry : race.entries) {
            trainersOf[entry.horse].insert(entry.trainer);
            daysOf[entry.horse].push_back(race.day);
        }
    }
    // The set is sorted, so its first and last elements are the smallest and largest fields.
    EXPECT_EQ(*fieldSizes.begin(), 5u);
    EXPECT_EQ(*fieldSizes.rbegin(), 12u);
    EXPECT_GE(tracks.size(), 20u);
    EXPECT_EQ(kinds, (std::set<unsigned>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(sprint && route && turf && dirt && runOneRace && runTwoRace);
    EXPECT_LE(last, options.end);
    // The races must also run up to the requested end, with the last one at most seven days before
    // it.
    EXPECT_GE(last, options.end - 7);

    std::size_t changedTrainer = 0;
    std::size_t laidOff = 0;
    std::size_t longCareers = 0;
    for (std::size_t h = 0; h < source.horses.size(); ++h) {
        changedTrainer += trainersOf[h].size() > 1;
        longCareers += daysOf[h].size() >= 7;
        for (std::size_t i = 1; i < daysOf[h].size(); ++i) {
            // One gap of 60 days or more is enough, and the break keeps a horse with several from
            // being counted twice.
            if (daysOf[h][i] - daysOf[h][i - 1] >= 60) {
                ++laidOff;
                break;
            }
        }
    }
    EXPECT_GT(changedTrainer, 100u);
    EXPECT_GT(laidOff, 100u);
    EXPECT_GT(longCareers, 400u);

    bool apostrophe = false;
    bool hyphen = false;
    bool stop = false;
    bool secondRun = false;
    for (const Horse& horse : source.horses) {
        apostrophe = apostrophe || horse.name.find('\'') != std::string::npos;
        hyphen = hyphen || horse.name.find('-') != std::string::npos;
        stop = stop || horse.name.find('.') != std::string::npos;
        secondRun = secondRun || horse.run == 2;
    }
    EXPECT_TRUE(apostrophe && hyphen && stop && secondRun);

    // Some codes are used but carry no name.
    std::set<std::uint16_t> named;
    for (const Person& person : source.jockeys) {
        named.insert(person.code);
    }
    // Codes start at 1, so without gaps the count of named codes would equal the highest. Codes 1,
    // 2 and 4 give 3 < 4.
    EXPECT_LT(named.size(), *named.rbegin());
}

TEST(SynthTest, RejectsOptionsOutsideTheLimits) {
    // Day 18,295 is 2023-12-31, 2,031 days after day 16,264 (2018-06-09). The first two calls fail
    // on the horse count, the third on its end date, since ten horses lie within the counts
    // accepted below.
    EXPECT_THROW(Synthesize(SynthOptions{0, 1, 18295}), SourceError);
    EXPECT_THROW(Synthesize(SynthOptions{524288, 1, 18295}), SourceError);
    EXPECT_THROW(Synthesize(SynthOptions{10, 1, DateToDayNumber(1980, 1, 1)}), SourceError);
}

TEST(SynthTest, TinySetsAreStillValid) {
    // One and four horses cannot fill the five-horse field that is the smallest in the varied set;
    // five just can.
    for (const std::uint32_t horses : {1u, 4u, 5u, 30u}) {
        ScratchFolder dir;
        WriteDataSet(Synthesize(SynthOptions{horses, 3, 18295}), dir.path());
        EXPECT_TRUE(CheckDataSet(LoadRawDataSet(dir.path())).empty()) << horses;
    }
}

}  // namespace
}  // namespace stalvo::datatool
