// The race search over CHART.MAP with its sample cache, and the first date of the data.
#include "data/charts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/io_error.h"
#include "data_fixture.h"

namespace stalvo {
namespace {

using test::ScratchFolder;
using testing::ByteVec;

struct MapEntry {
    ByteVec key;
    std::uint32_t record;
};

// CHART.MAP of the two runs as given (each sorted by the caller) and a CHART.IDX of `records`
// records, record i filled with the byte i.
void WriteRawCharts(const std::string& folder, const std::vector<MapEntry>& first,
                    const std::vector<MapEntry>& second, std::size_t records = 4) {
    ByteVec map = testing::TwoRunHeader(8, static_cast<std::uint32_t>(first.size()),
                                        static_cast<std::uint32_t>(second.size()));
    for (const auto* run : {&first, &second}) {
        for (const MapEntry& e : *run) {
            ByteVec r(8, 0);
            testing::SetKey(r, 0, e.key);
            testing::Set32LE(r, 4, e.record);
            testing::Append(map, r);
        }
    }
    ByteVec idx;
    for (std::size_t i = 0; i < records; ++i) {
        testing::Append(idx, ByteVec(32, static_cast<std::uint8_t>(i)));
    }
    testing::WriteBytes(folder + "CHART.MAP", map);
    testing::WriteBytes(folder + "CHART.IDX", idx);
}

ByteVec K(unsigned day, unsigned track, unsigned race, unsigned entry = 0) {
    return testing::Key{day, track, race, entry}.Bytes4();
}

struct ChartFolder {
    ScratchFolder folder;
    Charts charts;
    std::vector<std::int64_t> mapLog;
    std::vector<std::int64_t> indexLog;
    ChartRecord buffer{};

    void Open(const std::string& path) {
        charts.OpenChartFiles(path);
        charts.mapFile().SetReadLog(&mapLog);
        charts.indexFile().SetReadLog(&indexLog);
    }
    std::int32_t Find(const ByteVec& key) {
        mapLog.clear();
        indexLog.clear();
        return charts.FindRace(key, buffer);
    }
};

int IoCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

TEST(FindRaceTest, RefusedKeyReadsNothing) {
    ChartFolder set;
    WriteRawCharts(set.folder.path(), {{K(65535, 1, 1), 1}}, {});
    set.Open(set.folder.path());
    EXPECT_EQ(set.Find({0xFF, 0xFF, 0x00, 0x21}), kRaceNotFound);
    EXPECT_TRUE(set.mapLog.empty());
    EXPECT_TRUE(set.indexLog.empty());
}

TEST(FindRaceTest, EntryNumberIsLeftOutOfTheComparison) {
    ChartFolder set;
    // The stored key of the second race carries an entry number of its own.
    WriteRawCharts(set.folder.path(),
                   {{K(9000, 2, 1), 1}, {K(9000, 2, 3, 17), 3}, {K(9001, 0, 0), 2}}, {});
    set.Open(set.folder.path());
    for (unsigned entry : {0u, 1u, 5u, 31u}) {
        EXPECT_EQ(set.Find(K(9000, 2, 3, entry)), 3) << entry;
        EXPECT_EQ(set.buffer, [] {
            ChartRecord r{};
            r.fill(3);
            return r;
        }());
        EXPECT_EQ(set.indexLog, (std::vector<std::int64_t>{3}));
    }
    // Race number and track still count.
    EXPECT_LT(set.Find(K(9000, 2, 2)), 0);
    EXPECT_LT(set.Find(K(9000, 3, 3)), 0);
}

TEST(FindRaceTest, MatchWithARecordNumberOutOfRangeIsNotFound) {
    for (const std::uint32_t bad : {0u, 4194304u, 0xFFFFFFFFu}) {
        ChartFolder set;
        // The same race in the second run with a good number is not tried.
        WriteRawCharts(set.folder.path(), {{K(100, 1, 1), 2}, {K(300, 1, 1), bad}},
                       {{K(300, 1, 1), 1}});
        set.Open(set.folder.path());
        EXPECT_EQ(set.Find(K(300, 1, 1, 4)), kRaceNotFound) << bad;
        EXPECT_TRUE(set.indexLog.empty()) << bad;
        EXPECT_EQ(std::count(set.mapLog.begin(), set.mapLog.end(), 3), 0) << bad;
    }
    // 4,194,303 is in range: the race record is read, here past the end of CHART.IDX.
    ChartFolder set;
    WriteRawCharts(set.folder.path(), {{K(300, 1, 1), 4194303u}}, {});
    set.Open(set.folder.path());
    EXPECT_EQ(IoCodeOf([&] { set.Find(K(300, 1, 1)); }), 100);
    EXPECT_EQ(set.indexLog, (std::vector<std::int64_t>{4194303}));
}

TEST(FindRaceTest, BothRunsAndEmptyRuns) {
    ChartFolder set;
    WriteRawCharts(set.folder.path(), {{K(300, 1, 1), 1}, {K(400, 1, 1), 1}},
                   {{K(200, 1, 1), 2}, {K(350, 1, 1), 3}});
    set.Open(set.folder.path());
    EXPECT_EQ(set.Find(K(350, 1, 1)), 3);
    EXPECT_EQ(set.Find(K(200, 1, 1)), 2);
    EXPECT_EQ(set.Find(K(400, 1, 1)), 1);
    // A miss gives minus the stopping position of the second run, the last one searched.
    EXPECT_EQ(set.Find(K(500, 1, 1)), -5);
    EXPECT_EQ(set.Find(K(100, 1, 1)), -3);

    ChartFolder firstOnly;
    WriteRawCharts(firstOnly.folder.path(), {{K(300, 1, 1), 1}}, {});
    firstOnly.Open(firstOnly.folder.path());
    EXPECT_EQ(firstOnly.Find(K(300, 1, 1)), 1);
    EXPECT_EQ(firstOnly.Find(K(301, 1, 1)), -1);  // the empty second run stops at 1
    EXPECT_EQ(firstOnly.mapLog, (std::vector<std::int64_t>{1}));

    ChartFolder none;
    WriteRawCharts(none.folder.path(), {}, {});
    none.Open(none.folder.path());
    EXPECT_EQ(none.Find(K(300, 1, 1)), -1);
    EXPECT_TRUE(none.mapLog.empty());
}

// Keys of days 1 … 300 at positions 1 … 300: record 128 has a first byte of zero (day 128),
// record 256 does not (day 256).
std::vector<MapEntry> DailyRaces(std::uint32_t record) {
    std::vector<MapEntry> run;
    for (unsigned day = 1; day <= 300; ++day) {
        run.push_back({K(day, 0, 1), day == 256 ? record : 1});
    }
    return run;
}

TEST(FindRaceTest, SampleCacheServesMultiplesOf128) {
    ChartFolder set;
    WriteRawCharts(set.folder.path(), DailyRaces(2), {});
    set.Open(set.folder.path());
    EXPECT_EQ(set.Find(K(200, 0, 1)), 1);
    EXPECT_EQ(set.mapLog, (std::vector<std::int64_t>{256, 128, 192, 224, 208, 200}));
    EXPECT_EQ(set.Find(K(200, 0, 1)), 1);
    // 256 now comes from the cache; 128 holds a first byte of zero and is read again.
    EXPECT_EQ(set.mapLog, (std::vector<std::int64_t>{128, 192, 224, 208, 200}));
    EXPECT_EQ(set.Find(K(256, 0, 1)), 2);
    EXPECT_TRUE(set.mapLog.empty());
}

TEST(FindRaceTest, OpeningThePairEmptiesTheSampleCache) {
    ChartFolder set;
    ScratchFolder other;
    WriteRawCharts(set.folder.path(), DailyRaces(2), {});
    WriteRawCharts(other.path(), DailyRaces(3), {});
    set.Open(set.folder.path());
    EXPECT_EQ(set.Find(K(256, 0, 1)), 2);
    set.Open(other.path());
    EXPECT_EQ(set.Find(K(256, 0, 1)), 3);
    EXPECT_EQ(set.mapLog, (std::vector<std::int64_t>{256}));
}

TEST(FindRaceTest, FailedCacheReadLeavesNoPartRecordInTheCache) {
    // The header claims 256 records; record 256 is cut short.
    ChartFolder set;
    WriteRawCharts(set.folder.path(), DailyRaces(2), {});
    ByteVec map = testing::TwoRunHeader(8, 256, 0);
    for (unsigned day = 1; day <= 255; ++day) {
        ByteVec r(8, 0);
        testing::SetKey(r, 0, K(day, 0, 1));
        testing::Set32LE(r, 4, 1);
        testing::Append(map, r);
    }
    testing::Append(map, {0x01, 0x00, 0x00});  // the first three bytes of record 256
    testing::WriteBytes((set.folder / "CHART.MAP"), map);
    set.Open(set.folder.path());
    EXPECT_EQ(IoCodeOf([&] { set.Find(K(100, 0, 1)); }), 100);
    EXPECT_EQ(IoCodeOf([&] { set.Find(K(100, 0, 1)); }), 100);
    EXPECT_EQ(set.mapLog, (std::vector<std::int64_t>{256}));
}

TEST(FindRaceTest, HeaderCountsPastTheFile) {
    for (const std::uint32_t n1 : {5u, 600000u, 0xFFFFFFFFu}) {
        ChartFolder set;
        WriteRawCharts(set.folder.path(), {{K(300, 1, 1), 1}, {K(400, 1, 1), 1}}, {});
        ByteVec map = testing::TwoRunHeader(8, n1, 0xFFFFFFFFu);
        testing::WriteBytes((set.folder / "CHART.MAP"), [&] {
            ByteVec bytes = map;
            ByteVec r(8, 0);
            testing::SetKey(r, 0, K(300, 1, 1));
            testing::Set32LE(r, 4, 1);
            testing::Append(bytes, r);
            return bytes;
        }());
        set.Open(set.folder.path());
        EXPECT_EQ(IoCodeOf([&] { set.Find(K(300, 1, 2)); }), 100) << n1;
        // No probe reaches past the search's reach, the first probe (524,288) included.
        for (const std::int64_t m : set.mapLog) {
            EXPECT_LE(m, 524287) << n1;
        }
    }
}

// Both runs filled to the search's reach: every race is found, and once the cache holds the
// probes at multiples of 128 a search reads at most 7 CHART.MAP records a run.
TEST(FindRaceTest, FullIndexReadsAtMostSevenRecordsARunOnceCached) {
    constexpr std::uint32_t kTotal = 524287;
    constexpr std::uint32_t kFirst = 300000;
    // Race i has the key 0x01000000 + 64 i: day 256 and up, entry number 0. The first run
    // holds the even i, the second the odd.
    const auto keyOf = [](std::uint32_t i) {
        const std::uint32_t v = 0x01000000u + 64u * i;
        return ByteVec{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                       static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    };
    std::vector<MapEntry> first, second;
    for (std::uint32_t j = 0; j < kFirst; ++j) {
        first.push_back({keyOf(2 * j), j % 1000 + 1});
    }
    for (std::uint32_t j = 0; j < kTotal - kFirst; ++j) {
        second.push_back({keyOf(2 * j + 1), j % 1000 + 1});
    }
    ChartFolder set;
    WriteRawCharts(set.folder.path(), first, second, 1001);
    set.Open(set.folder.path());

    std::vector<std::pair<ByteVec, std::int32_t>> searches;
    for (std::uint32_t j = 0; j < kFirst; j += 997) {
        searches.emplace_back(keyOf(2 * j), static_cast<std::int32_t>(j % 1000 + 1));
    }
    for (std::uint32_t j = 0; j < kTotal - kFirst; j += 991) {
        searches.emplace_back(keyOf(2 * j + 1), static_cast<std::int32_t>(j % 1000 + 1));
    }
    searches.emplace_back(keyOf(2 * (kTotal - kFirst) - 1), 0);  // the record at 524,287
    searches.back().second = static_cast<std::int32_t>((kTotal - kFirst - 1) % 1000 + 1);
    searches.emplace_back(keyOf(2 * kFirst + 5), -1);            // past every race
    searches.emplace_back(ByteVec{0x00, 0xFF, 0xFF, 0xE0}, -1);  // before every race
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [key, expected] : searches) {
            const std::int32_t result = set.Find(key);
            if (expected > 0) {
                ASSERT_EQ(result, expected);
            } else {
                ASSERT_LT(result, 0);
            }
            for (const std::int64_t m : set.mapLog) {
                ASSERT_GE(m, 1);
                ASSERT_LE(m, 524287);
            }
            if (pass == 1) {
                EXPECT_EQ(std::count_if(set.mapLog.begin(), set.mapLog.end(),
                                        [](std::int64_t m) { return m % 128 == 0; }),
                          0);
                EXPECT_LE(set.mapLog.size(), 14u);
            }
        }
    }
}

TEST(FirstChartDateTest, TakesTheDateOfMapRecordOne) {
    ChartFolder set;
    WriteRawCharts(set.folder.path(), {{K(16000, 9, 9), 1}}, {{K(100, 1, 1), 1}});
    set.Open(set.folder.path());
    set.charts.FirstChartDate();
    EXPECT_EQ(set.charts.firstChartDay(), 16000);
    EXPECT_EQ(set.charts.firstChartCalendar(), (CalendarDate{2017, 9, 18}));

    ChartFolder empty;
    WriteRawCharts(empty.folder.path(), {}, {});
    empty.Open(empty.folder.path());
    EXPECT_EQ(IoCodeOf([&] { empty.charts.FirstChartDate(); }), 100);
}

}  // namespace
}  // namespace stalvo
