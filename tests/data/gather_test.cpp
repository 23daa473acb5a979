// The race history: following a horse's chain of starts through the charts.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/io_error.h"
#include "data/lookup.h"
#include "data_fixture.h"

namespace stalvo {
namespace {

using test::ScratchFolder;
using testing::ByteVec;
using testing::Entry;
using testing::Key;
using testing::Race;

// One start of the horse: the race and the horse's finishing place in a field of `field`.
struct Start {
    Key race;
    unsigned place = 1;
    unsigned field = 6;
    bool inMap = true;
};

// The races of a career given oldest first; each start links to the one before it. Other
// races fill the charts around them. `links` may replace the link of a start (by index).
struct Career {
    std::vector<Race> races;  // the horse's starts first, in the order given
    ByteVec latest;

    Career(const std::vector<Start>& starts,
           const std::vector<std::pair<std::size_t, ByteVec>>& links = {}) {
        ByteVec previous = testing::kNoKey;
        for (std::size_t s = 0; s < starts.size(); ++s) {
            const Start& start = starts[s];
            Race race;
            race.key = start.race;
            race.course = static_cast<std::uint8_t>(s + 1);
            race.values[0] = static_cast<std::uint8_t>(100 + s);
            race.classByte = static_cast<std::uint8_t>(0x40 + s);
            race.amountWord = static_cast<unsigned>(0x100 + 4 * s);
            race.inMap = start.inMap;
            for (unsigned k = 1; k <= start.field; ++k) {
                Entry e;
                e.margin = static_cast<std::uint8_t>(10 * s + k);
                e.jockeyWord = 100 + k;
                e.trainerWord = 200 + k;
                e.previous = testing::Key{1, 1, 1, 1}.Bytes4();  // another horse's chain
                race.entries.push_back(e);
            }
            Entry& own = race.entries.at(start.place - 1);
            own.previous = previous;
            for (const auto& [index, link] : links) {
                if (index == s) {
                    own.previous = link;
                }
            }
            previous = start.race.WithEntry(start.place).Bytes4();
            races.push_back(race);
        }
        latest = previous;
        // A race of other horses between and after them, so that record numbers are not
        // simply the order of the starts.
        Race other;
        other.key = Key{50, 3, 3, 0};
        other.entries = {Entry{}, Entry{}};
        races.insert(races.begin(), other);
    }
};

// The race entry the race history should produce, from the fixture's own records.
RaceEntry ExpectedEntry(const Race& race, unsigned k) {
    ByteVec raceRecord = testing::RaceRecord(race);
    const ByteVec closing = testing::ClosingRecord(race);
    std::copy(closing.begin() + 8, closing.begin() + 16, raceRecord.begin() + 8);
    const ByteVec entry = k == 0 ? testing::RaceRecord(race) : testing::EntryRecord(race, k);
    RaceEntry slot{};
    std::copy(raceRecord.begin(), raceRecord.end(), slot.begin());
    std::copy(entry.begin(), entry.end(), slot.begin() + 32);
    if (k == 1 && race.entries.size() > 1) {
        slot[59] = race.entries[1].margin;
    }
    return slot;
}

struct Gathered {
    ScratchFolder folder;
    Charts charts;
    ReportRun run;

    Gathered(const std::vector<Race>& races, const ByteVec& latest, DayNumber startDay = 1) {
        testing::WriteCharts(folder.path(), races);
        charts.OpenChartFiles(folder.path());
        run.HorseSummary.fill(0x5E);
        std::copy(latest.begin(), latest.end(), run.HorseSummary.begin() + 20);
        run.StartDay = startDay;
        run.RaceCount = 99;
        run.Table.Slot(9).fill(0x99);  // left from before: must be cleared
    }
    void Gather() { GatherRaces(charts, run, RaceLimit); }
    DayNumber DayOfSlot(std::size_t i) const {
        return static_cast<DayNumber>(run.Table.Slot(i)[0] << 8 | run.Table.Slot(i)[1]);
    }
    bool SlotsZeroFrom(std::size_t first) const {
        for (std::size_t i = first; i < kRaceTableSlots; ++i) {
            const RaceEntry& slot = run.Table.Slot(i);
            if (std::any_of(slot.begin(), slot.end(), [](std::uint8_t b) { return b != 0; })) {
                return false;
            }
        }
        return true;
    }
};

TEST(GatherRacesTest, ThreeRacesFillThreeSlotsNewestFirst) {
    const Career career({{Key{100, 5, 7}, 3, 6}, {Key{130, 5, 2}, 1, 8}, {Key{170, 12, 9}, 2, 2}});
    Gathered g(career.races, career.latest);
    g.Gather();
    EXPECT_EQ(g.run.RaceCount, 3);
    EXPECT_EQ(g.run.Table.Slot(1), ExpectedEntry(career.races[3], 2));
    EXPECT_EQ(g.run.Table.Slot(2), ExpectedEntry(career.races[2], 1));
    EXPECT_EQ(g.run.Table.Slot(3), ExpectedEntry(career.races[1], 3));
    EXPECT_TRUE(g.SlotsZeroFrom(4));
    // Slot 0: the horse summary twice.
    for (std::size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(g.run.Table.Slot(0)[i], g.run.HorseSummary[i % 32]);
    }
    // Bytes 8–15 come from the closing record, not the race record.
    EXPECT_EQ(g.run.Table.Slot(1)[8], 0x42);
    EXPECT_EQ(g.run.Table.Slot(1)[10], 0x08);
    EXPECT_EQ(g.run.Table.Slot(1)[11], 0x01);
    EXPECT_EQ(std::count(g.run.Table.Slot(1).begin(), g.run.Table.Slot(1).begin() + 16,
                         testing::kRaceFiller),
              0);
}

TEST(GatherRacesTest, TwelveRacesGiveTheSevenNewest) {
    std::vector<Start> starts;
    for (unsigned i = 0; i < 12; ++i) {
        starts.push_back({Key{200 + 10 * i, i % 64, i % 32}, 1 + i % 4, 5});
    }
    const Career career(starts);
    Gathered g(career.races, career.latest);
    g.Gather();
    EXPECT_EQ(g.run.RaceCount, 7);
    for (std::size_t i = 1; i <= 7; ++i) {
        EXPECT_EQ(g.run.Table.Slot(i), ExpectedEntry(career.races[13 - i], 1 + (12 - i) % 4)) << i;
    }
    EXPECT_TRUE(g.SlotsZeroFrom(8));
}

TEST(GatherRacesTest, ChainEndsAtAMissingOrRefusedLink) {
    const ByteVec links[] = {
        testing::kNoKey,
        {0xFF, 0xFF, 0x12, 0x34},    // day 65,535 with something after it
        Key{150, 2, 2, 1}.Bytes4(),  // a race CHART.MAP does not hold
        Key{120, 9, 9, 3}.Bytes4(),  // a race held in CHART.IDX but left out of the map
    };
    for (const ByteVec& link : links) {
        std::vector<Start> starts;
        starts.push_back({Key{120, 9, 9}, 3, 4, false});
        for (unsigned i = 0; i < 6; ++i) {
            starts.push_back({Key{300 + i, 4, 4}, 2, 4});
        }
        // The fourth race gathered (newest first) is start 3: its link is replaced.
        const Career career(starts, {{3, link}});
        Gathered g(career.races, career.latest);
        g.Gather();
        EXPECT_EQ(g.run.RaceCount, 4) << int(link[0]) << " " << int(link[2]);
        EXPECT_EQ(g.DayOfSlot(4), 302);
        EXPECT_TRUE(g.SlotsZeroFrom(5));
    }
}

TEST(GatherRacesTest, StopsAtTheFirstDateOfTheData) {
    const Career career({{Key{100, 1, 1}, 1, 3}, {Key{200, 1, 1}, 1, 3}, {Key{300, 1, 1}, 1, 3}});
    {
        Gathered g(career.races, career.latest, 200);
        g.Gather();
        EXPECT_EQ(g.run.RaceCount, 2);
        EXPECT_EQ(g.DayOfSlot(2), 200);
        EXPECT_TRUE(g.SlotsZeroFrom(3));
    }
    {
        Gathered g(career.races, career.latest, 301);
        g.Gather();
        EXPECT_EQ(g.run.RaceCount, 0);
        EXPECT_TRUE(g.SlotsZeroFrom(1));
        // Nothing was searched.
        EXPECT_EQ(g.charts.mapFile().readCount(), 1u);
    }
}

TEST(GatherRacesTest, ALinkToANewerRaceIsSortedBack) {
    // Gathered 30, 20, 40, 10: the start of day 20 links forward to day 40.
    const Career career({{Key{10, 1, 1}, 2, 3},
                         {Key{40, 1, 1}, 1, 3},
                         {Key{20, 1, 1}, 3, 3},
                         {Key{30, 1, 1}, 1, 3}},
                        {{2, Key{40, 1, 1, 1}.Bytes4()}, {1, Key{10, 1, 1, 2}.Bytes4()}});
    Gathered g(career.races, career.latest);
    g.Gather();
    ASSERT_EQ(g.run.RaceCount, 4);
    EXPECT_EQ(g.DayOfSlot(1), 40);
    EXPECT_EQ(g.DayOfSlot(2), 30);
    EXPECT_EQ(g.DayOfSlot(3), 20);
    EXPECT_EQ(g.DayOfSlot(4), 10);
    EXPECT_EQ(g.run.Table.Slot(1), ExpectedEntry(career.races[2], 1));
}

TEST(GatherRacesTest, WinnerCarriesTheMarginOfTheSecondHorse) {
    struct Case {
        unsigned place;
        unsigned field;
        std::uint8_t margin;  // slot byte 59
    };
    // Margins are 10 × start + place: start 0 here.
    const Case cases[] = {{1, 8, 2}, {1, 2, 2}, {1, 1, 1}, {3, 8, 3}, {2, 2, 2}};
    for (const Case& c : cases) {
        const Career career({{Key{400, 7, 7}, c.place, c.field}});
        Gathered g(career.races, career.latest);
        g.Gather();
        ASSERT_EQ(g.run.RaceCount, 1);
        EXPECT_EQ(g.run.Table.Slot(1)[59], c.margin) << c.place << " of " << c.field;
    }
}

TEST(GatherRacesTest, EntryNumberComesFromTheChainKey) {
    Career career({{Key{400, 7, 7}, 1, 4}});
    // The winner's own record names entry 3; the chain key's entry 1 still rules.
    career.races[1].entries[0].ownKey = Key{400, 7, 7, 3}.Bytes4();
    Gathered g(career.races, career.latest);
    g.Gather();
    ASSERT_EQ(g.run.RaceCount, 1);
    EXPECT_EQ(g.run.Table.Slot(1), ExpectedEntry(career.races[1], 1));

    // Entry number 0: the race record itself becomes the entry half.
    Gathered zero(career.races, Key{400, 7, 7, 0}.Bytes4());
    zero.Gather();
    ASSERT_GE(zero.run.RaceCount, 1);
    EXPECT_EQ(zero.run.Table.Slot(1), ExpectedEntry(career.races[1], 0));
}

TEST(GatherRacesTest, ClosingRecordPastTheEndIsReadBeyondEnd) {
    const Career career({{Key{400, 7, 7}, 1, 4}});
    ScratchFolder folder;
    testing::WriteCharts(folder.path(), career.races);
    // Drop the last record of CHART.IDX: the closing record of the horse's race.
    const auto size = std::filesystem::file_size((folder / "CHART.IDX"));
    std::filesystem::resize_file((folder / "CHART.IDX"), size - 32);
    Charts charts;
    charts.OpenChartFiles(folder.path());
    ReportRun run;
    std::copy(career.latest.begin(), career.latest.end(), run.HorseSummary.begin() + 20);
    run.StartDay = 1;
    try {
        GatherRaces(charts, run, RaceLimit);
        FAIL();
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 100);
    }
}

TEST(SortRacesTest, NewestFirstAndEqualKeysKeepTheirOrder) {
    ReportRun run;
    const std::vector<std::array<std::uint8_t, 5>> slots = {{0x00, 0x10, 0x00, 0x00, 1},
                                                            {0x01, 0x00, 0x00, 0x00, 2},
                                                            {0x00, 0x10, 0x00, 0x00, 3},
                                                            {0x00, 0x10, 0x80, 0x00, 4},
                                                            {0xFF, 0x00, 0x00, 0x00, 5}};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::copy(slots[i].begin(), slots[i].end(), run.Table.Slot(i + 1).begin());
    }
    run.Table.Slot(6)[0] = 0x7F;  // beyond RaceCount: left alone
    run.RaceCount = 5;
    SortRaces(run);
    std::vector<int> order;
    for (std::size_t i = 1; i <= 6; ++i) {
        order.push_back(run.Table.Slot(i)[4]);
    }
    EXPECT_EQ(order, (std::vector<int>{5, 2, 4, 1, 3, 0}));
    EXPECT_EQ(run.Table.Slot(6)[0], 0x7F);
}

}  // namespace
}  // namespace stalvo
