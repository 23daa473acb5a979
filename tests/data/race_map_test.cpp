// The runner map and the people's counts, against tests/fixtures/runners.json: a race with
// every runner on file, runners no chain reaches (a horse with no latest start, a chain that
// starts in a race CHART.MAP lacks), a loop, a link to an entry number the race does not have,
// and a chain that runs into another horse's entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "common/platform/file.h"
#include "data/chart_record.h"
#include "data/data_set.h"
#include "data/names.h"
#include "data/race_map.h"
#include "data/race_map_file.h"
#include "data/runner_map_job.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"

namespace stalvo {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/" + name;
}

DayNumber Day(int year, int month, int day) {
    return DateToDayNumber(CalendarDate{static_cast<std::uint16_t>(year),
                                        static_cast<std::uint16_t>(month),
                                        static_cast<std::uint16_t>(day)});
}

std::uint32_t RaceKey(DayNumber day, unsigned track, unsigned race) {
    return ChartKeyValue(MakeChartKey(day, track, race, 0));
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class RunnersSet : public ::testing::Test {
  protected:
    void SetUp() override {
        datatool::BuildDataSetFromFile(Fixture("runners.json"), dataFolder());
        data.OpenAll(dataFolder());
    }
    void TearDown() override { data.CloseAll(); }

    std::string dataFolder() const { return folder_.path() + "Data" + kSep; }
    std::string mapPath() const { return folder_.path() + "Runners.map"; }

    RaceMap Build(DayNumber today) {
        auto& disk = platform::DiskFiles();
        auto chartMap = disk.OpenInput(dataFolder() + "CHART.MAP");
        auto chartIndex = disk.OpenInput(dataFolder() + "CHART.IDX");
        auto horseIndex = disk.OpenInput(dataFolder() + "HORSE.IDX");
        return BuildRaceMap({*chartMap, *chartIndex, *horseIndex}, today, nullptr);
    }

    RunnerMapResult Job(DayNumber today) {
        return LoadOrBuildRunnerMap(platform::DiskFiles(), dataFolder(), mapPath(), today, nullptr);
    }

    // The name of the horse of entry k of a race, "" for none.
    std::string HorseName(const RaceMap& map, DayNumber day, unsigned race, unsigned k) {
        const std::uint32_t key = RaceKey(day, 5, race);
        const MappedRace* mapped = map.FindRaceByKey(key);
        if (mapped == nullptr) {
            return "(no race)";
        }
        const std::uint32_t horse = map.HorseOf(key, mapped->record, k);
        if (horse == RaceMap::kNoHorse) {
            return "";
        }
        HorseRecord record{};
        data.horses.ReadHorseRecord(horse, record);
        std::string name;
        for (std::size_t j = 0; j < kHorseNameLength; ++j) {
            name += DecodePackedCode(PackedCodeAt(record, j));
        }
        return name.substr(0, name.find_last_not_of(' ') + 1);
    }

    static constexpr char kSep = static_cast<char>(std::filesystem::path::preferred_separator);
    test::ScratchFolder folder_{"stalvo-runners"};
    DataSet data;
};

TEST_F(RunnersSet, EveryEntryGetsTheHorseItsChainReaches) {
    const RaceMap map = Build(Day(2018, 12, 31));
    struct Case {
        DayNumber day;
        unsigned race;
        unsigned k;
        const char* horse;
    };
    const Case cases[] = {
        {Day(2017, 6, 3), 1, 1, "BRAVO"},
        // every runner on file
        {Day(2018, 1, 6), 1, 1, "ALPHA"},
        {Day(2018, 1, 6), 1, 2, "BRAVO"},
        {Day(2018, 1, 6), 1, 3, "CHARLIE"},
        // DELTA has no latest start; FOXTROT's chain starts in a race CHART.MAP does not hold
        {Day(2018, 2, 3), 2, 1, "ALPHA"},
        {Day(2018, 2, 3), 2, 2, ""},
        {Day(2018, 2, 3), 2, 3, "ECHO"},
        {Day(2018, 2, 3), 2, 4, ""},
        // LOOPER's earlier start links back to its later one: the walk ends there
        {Day(2018, 3, 3), 3, 1, "LOOPER"},
        {Day(2018, 4, 7), 4, 1, "LOOPER"},
        // SKIPPER links to entry 9 of a race of 3; GOLF's link runs into ALPHA's entry
        {Day(2018, 5, 5), 5, 1, "SKIPPER"},
        {Day(2018, 5, 5), 5, 2, "GOLF"},
        // entry numbers outside the race
        {Day(2018, 1, 6), 1, 0, ""},
        {Day(2018, 1, 6), 1, 4, ""},
        {Day(2018, 1, 6), 1, 9, ""},
        // a race CHART.MAP does not hold is not in the map
        {Day(2018, 6, 2), 6, 1, "(no race)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HorseName(map, c.day, c.race, c.k), c.horse)
            << DayNumberToDate(c.day).year << " race " << c.race << " entry " << c.k;
    }
    // The map answers only for the race record the chart search gives.
    const std::uint32_t key = RaceKey(Day(2018, 1, 6), 5, 1);
    EXPECT_EQ(map.HorseOf(key, map.FindRaceByKey(key)->record + 1, 1), RaceMap::kNoHorse);
}

// A start whose previous-start link names another entry of its own race: the walk ends there,
// so no horse is named twice in one race and the other entry stays unnamed.
TEST_F(RunnersSet, ALinkIntoTheSameRaceEndsTheWalk) {
    data.CloseAll();
    datatool::BuildDataSet(R"({
      "jockeys": [{"code": 1, "name": "SMITH JOHN"}],
      "trainers": [{"code": 1, "name": "JONES ANN"}],
      "horses": [{"name": "NOBODY", "foaled": 2014, "trainer": 1, "latest": "none"},
                 {"name": "TWICER", "foaled": 2014, "trainer": 1}],
      "races": [{"date": "2018-07-07", "track": 5, "race": 7, "distance": 1320,
                 "values": [33, 33, 33],
                 "entries": [{"horse": "NOBODY", "jockey": 1, "trainer": 1},
                             {"horse": "TWICER", "jockey": 1, "trainer": 1,
                              "previous": {"date": "2018-07-07", "track": 5, "race": 7,
                                           "entry": 1}}]}]})",
                           dataFolder());
    data.OpenAll(dataFolder());
    const RaceMap map = Build(Day(2018, 12, 31));
    EXPECT_EQ(HorseName(map, Day(2018, 7, 7), 7, 2), "TWICER");
    EXPECT_EQ(HorseName(map, Day(2018, 7, 7), 7, 1), "");
}

// Entry records whose own key disagrees with the chain's link to them: ALPHA's 2018-02-03 win
// (CHART.IDX record 10) says entry 31, ECHO's third place there (record 12) names the
// 2018-03-03 race. The race history still reads them as the link says, so the walk goes on
// through them: ALPHA keeps its 2018-01-06 entry, which GOLF's link would otherwise take. Only
// records keyed as their entry count for their people.
TEST_F(RunnersSet, AnEntryIsReadByItsPlaceInTheRaceWhateverItsOwnKeySays) {
    data.CloseAll();
    std::string bytes = ReadAll(dataFolder() + "CHART.IDX");
    constexpr std::size_t kAlpha = 10 * kChartRecordSize;
    constexpr std::size_t kEcho = 12 * kChartRecordSize;
    ASSERT_EQ(bytes[kAlpha + 3] & 0x1F, 1);
    bytes[kAlpha + 3] = static_cast<char>(bytes[kAlpha + 3] | 0x1F);
    const ChartKey otherRace = MakeChartKey(Day(2018, 3, 3), 5, 3, 1);
    std::copy(otherRace.begin(), otherRace.end(), bytes.begin() + kEcho);
    WriteAll(dataFolder() + "CHART.IDX", bytes);
    data.OpenAll(dataFolder());

    const RaceMap map = Build(Day(2018, 12, 31));
    struct Case {
        DayNumber day;
        unsigned race;
        unsigned k;
        const char* horse;
    };
    const Case cases[] = {
        {Day(2018, 2, 3), 2, 1, "ALPHA"}, {Day(2018, 1, 6), 1, 1, "ALPHA"},
        {Day(2018, 2, 3), 2, 3, "ECHO"},  {Day(2018, 3, 3), 3, 1, "LOOPER"},
        {Day(2018, 5, 5), 5, 2, "GOLF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HorseName(map, c.day, c.race, c.k), c.horse)
            << DayNumberToDate(c.day).year << " race " << c.race << " entry " << c.k;
    }
    // Records 10 (jockey 2, trainer 1, a win) and 12 (jockey 1, trainer 1) no longer count.
    EXPECT_EQ(map.Jockey(1).whole, (PlaceCounts{6, 3, 2, 1}));
    EXPECT_EQ(map.Jockey(2).whole, (PlaceCounts{4, 2, 1, 0}));
    EXPECT_EQ(map.Trainer(1).whole, (PlaceCounts{4, 3, 1, 0}));
}

TEST_F(RunnersSet, CountsEveryJockeyAndTrainerOverTheYearAndTheWholeSet) {
    const RaceMap map = Build(Day(2018, 12, 31));
    // Only entries of races CHART.MAP holds count; the 2017 race is outside the 365 days.
    EXPECT_EQ(map.Jockey(1).whole, (PlaceCounts{7, 3, 2, 2}));
    EXPECT_EQ(map.Jockey(1).lastYear, (PlaceCounts{7, 3, 2, 2}));
    EXPECT_EQ(map.Jockey(2).whole, (PlaceCounts{5, 3, 1, 0}));
    EXPECT_EQ(map.Jockey(2).lastYear, (PlaceCounts{4, 2, 1, 0}));
    EXPECT_EQ(map.Trainer(1).whole, (PlaceCounts{6, 4, 1, 1}));
    EXPECT_EQ(map.Trainer(1).lastYear, (PlaceCounts{5, 3, 1, 1}));
    EXPECT_EQ(map.Trainer(2).whole, (PlaceCounts{6, 2, 2, 1}));
    // Codes are taken by their low bits, as the block takes them.
    EXPECT_EQ(&map.Jockey(16384 + 2), &map.Jockey(2));
    EXPECT_EQ(map.Jockey(3).whole, PlaceCounts{});
}

TEST_F(RunnersSet, TheYearEndsTheDayBeforeTheCountsDay) {
    struct Case {
        DayNumber today;
        PlaceCounts jockey2;
    };
    const Case cases[] = {
        // the day of the 2018-01-06 race itself: that race is not yet in the year
        {Day(2018, 1, 6), {1, 1, 0, 0}},
        {Day(2018, 1, 7), {2, 1, 1, 0}},
        // 365 days after the 2017 race it is still in; a day later it is out
        {static_cast<DayNumber>(Day(2017, 6, 3) + 365), {5, 3, 1, 0}},
        {static_cast<DayNumber>(Day(2017, 6, 3) + 366), {4, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Build(c.today).Jockey(2).lastYear, c.jockey2) << c.today;
    }
}

// The counts of a few people for one day, made from that year's races alone, are those the whole
// pass makes for the day: at the year's edges (the day of a race, the day after, 365 and 366
// days on), with the entries whose own key is not their race's and the races CHART.MAP lacks
// of this fixture. Nobody else is counted, and codes are taken by their low bits.
TEST_F(RunnersSet, ADaysCountsOfAFewPeopleAreThoseOfTheWholePass) {
    const RaceMap map = Build(Day(2018, 12, 31));
    const auto chartIndex = platform::DiskFiles().OpenInput(dataFolder() + "CHART.IDX");
    std::vector<std::uint16_t> jockeys;
    std::vector<std::uint16_t> trainers;
    map.jockeys.ForEachCounted([&](std::size_t code, const PersonCounts&) {
        jockeys.push_back(static_cast<std::uint16_t>(code));
    });
    map.trainers.ForEachCounted([&](std::size_t code, const PersonCounts&) {
        trainers.push_back(static_cast<std::uint16_t>(code));
    });
    ASSERT_GE(jockeys.size(), 2u);
    ASSERT_GE(trainers.size(), 2u);
    for (const DayNumber day :
         {Day(2018, 1, 6), Day(2018, 1, 7), static_cast<DayNumber>(Day(2017, 6, 3) + 365),
          static_cast<DayNumber>(Day(2017, 6, 3) + 366), Day(2018, 6, 3), Day(2018, 6, 4),
          Day(2017, 6, 3), DayNumber{200}}) {
        SCOPED_TRACE(day);
        const RaceMap whole = Build(day);
        const DayPeopleCounts some = CountPeopleForDay(map, *chartIndex, day, jockeys, trainers);
        EXPECT_EQ(some.day, day);
        for (const std::uint16_t code : jockeys) {
            EXPECT_EQ(some.jockeys.At(code).lastYear, whole.Jockey(code).lastYear) << code;
            EXPECT_EQ(some.jockeys.At(code).whole, PlaceCounts{});
        }
        for (const std::uint16_t code : trainers) {
            EXPECT_EQ(some.trainers.At(code).lastYear, whole.Trainer(code).lastYear) << code;
        }
        const DayPeopleCounts one = CountPeopleForDay(
            map, *chartIndex, day, {static_cast<std::uint16_t>(16384 + jockeys[1])}, {});
        EXPECT_EQ(one.jockeys.At(jockeys[1]).lastYear, whole.Jockey(jockeys[1]).lastYear);
        EXPECT_EQ(one.jockeys.At(jockeys[0]), PersonCounts{});
        EXPECT_EQ(one.trainers.Counted(), 0u);
    }
}

TEST_F(RunnersSet, TheFileIsReusedWhileTheSetIsUnchangedAndRebuiltOtherwise) {
    const DayNumber today = Day(2018, 12, 31);
    const RunnerMapResult first = Job(today);
    EXPECT_EQ(first.source, RunnerMapResult::Source::kBuilt);
    EXPECT_TRUE(first.saved);
    EXPECT_EQ(first.map, Build(today));

    const RunnerMapResult again = Job(today);
    EXPECT_EQ(again.source, RunnerMapResult::Source::kFile);
    EXPECT_EQ(again.map, first.map);

    // Another day: the same map, the counts made again and saved.
    const RunnerMapResult later = Job(Day(2019, 3, 10));
    EXPECT_EQ(later.source, RunnerMapResult::Source::kFileRecounted);
    EXPECT_EQ(later.map.horses, first.map.horses);
    EXPECT_EQ(later.map.Jockey(1).lastYear, (PlaceCounts{2, 1, 1, 0}));
    EXPECT_EQ(later.map.Jockey(1).whole, first.map.Jockey(1).whole);
    EXPECT_EQ(Job(Day(2019, 3, 10)).source, RunnerMapResult::Source::kFile);

    // The set built again is another set of files: the file is stale.
    datatool::BuildDataSetFromFile(Fixture("runners.json"), dataFolder());
    EXPECT_EQ(Job(today).source, RunnerMapResult::Source::kBuilt);
}

// The bytes of a map file with the check sum at their end made again, so that only a rule of
// the format can refuse them.
std::string Sealed(std::string b) {
    b.resize(b.size() - 8);
    const std::uint64_t sum = RunnerMapCheckSum(b);
    for (int i = 0; i < 8; ++i) {
        b.push_back(static_cast<char>((sum >> (8 * i)) & 0xFF));
    }
    return b;
}

constexpr std::size_t kFirstRaceAt = 476;

// The file with its first race listed again in the place of the second, the check sum right.
std::string FirstRaceTwice(const std::string& bytes) {
    std::string b = bytes;
    b.replace(kFirstRaceAt + 16, 16, bytes.substr(kFirstRaceAt, 16));
    return Sealed(b);
}

TEST_F(RunnersSet, ADamagedOrForeignFileIsNeverTrusted) {
    const DayNumber today = Day(2018, 12, 31);
    const RunnerMapResult good = Job(today);
    const std::string bytes = ReadAll(mapPath());
    ASSERT_TRUE(ParseRunnerMapFile(bytes).has_value());

    std::string flipped = bytes;
    flipped.replace(400, 1, 1, static_cast<char>(bytes.at(400) ^ 0x10));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut", bytes.substr(0, bytes.size() - 9)},
        {"longer", bytes + "x"},
        {"a byte changed", flipped},
        {"another program's file", "NOT RUNNERS" + bytes.substr(11)},
        {"one race listed twice, with a right check sum", FirstRaceTwice(bytes)},
    };
    for (const Case& c : cases) {
        WriteAll(mapPath(), c.bytes);
        const RunnerMapResult result = Job(today);
        EXPECT_EQ(result.source, RunnerMapResult::Source::kBuilt) << c.what;
        EXPECT_EQ(result.map, good.map) << c.what;
        // and the file is sound again
        EXPECT_EQ(ReadAll(mapPath()), bytes) << c.what;
    }

    // A folder in the place of the file: built, and the viewer goes on without saving.
    std::filesystem::remove(mapPath());
    std::filesystem::create_directory(mapPath());
    const RunnerMapResult noFile = Job(today);
    EXPECT_EQ(noFile.source, RunnerMapResult::Source::kBuilt);
    EXPECT_FALSE(noFile.saved);
}

// Reads through to a file and keeps the longest read asked of it.
class ReadWatch final : public platform::InputFile {
  public:
    explicit ReadWatch(std::unique_ptr<platform::InputFile> file) : file_(std::move(file)) {}
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
        longest = std::max(longest, into.size());
        return file_->ReadAt(offset, into);
    }
    std::uint64_t Size() const override { return file_->Size(); }
    platform::FileStamp Stamp() const noexcept override { return file_->Stamp(); }
    void Close() override { file_->Close(); }

    std::size_t longest = 0;

  private:
    std::unique_ptr<platform::InputFile> file_;
};

// Adds `more` to the N1 of a two-run file's header.
void ClaimMoreRecords(const std::string& path, std::uint32_t more) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    unsigned char n1[4] = {};
    file.read(reinterpret_cast<char*>(n1), 4);
    std::uint32_t value = n1[0] | (n1[1] << 8) | (n1[2] << 16) | (std::uint32_t{n1[3]} << 24);
    value += more;
    for (int i = 0; i < 4; ++i) {
        n1[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
    file.seekp(0);
    file.write(reinterpret_cast<const char*>(n1), 4);
}

TEST_F(RunnersSet, AHeaderClaimingMoreRecordsThanTheFileHoldsAsksNoMoreOfIt) {
    const DayNumber today = Day(2018, 12, 31);
    const RaceMap truth = Build(today);
    const auto build = [&](RaceMap& map) {
        auto& disk = platform::DiskFiles();
        std::vector<std::unique_ptr<ReadWatch>> files;
        for (const char* name : {"CHART.MAP", "CHART.IDX", "HORSE.IDX"}) {
            files.push_back(std::make_unique<ReadWatch>(disk.OpenInput(dataFolder() + name)));
        }
        map = BuildRaceMap({*files[0], *files[1], *files[2]}, today, nullptr);
        for (const auto& file : files) {
            EXPECT_LE(file->longest, file->Size());
        }
    };
    // The horses' walk ends where HORSE.IDX does, with the same map.
    ClaimMoreRecords(dataFolder() + "HORSE.IDX", 400000);
    RaceMap map;
    build(map);
    EXPECT_EQ(map, truth);
    // The chart search then probes past the end of CHART.MAP, which fails it as in the viewer.
    ClaimMoreRecords(dataFolder() + "CHART.MAP", 400000);
    build(map);
    EXPECT_TRUE(map.races.empty());
}

// The counts held in pages: a code never counted reads as no counts, tables compare by their
// counts however many pages they made, and no code past the table's is taken.
TEST(PeopleCounts, HoldsEveryCodesCountsInPagesMadeAsTheyAreCounted) {
    PeopleCounts table(kJockeyCodes);
    EXPECT_EQ(table.codes(), kJockeyCodes);
    EXPECT_EQ(table.At(5), PersonCounts{});
    EXPECT_EQ(table.Counted(), 0u);

    const PersonCounts some{{1, 1, 0, 0}, {3, 1, 1, 0}};
    // codes in three pages, counted out of order
    for (const std::size_t code : {300u, 0u, 16383u, 301u}) {
        table.Change(code) = some;
    }
    EXPECT_EQ(table.At(300), some);
    EXPECT_EQ(table.At(299), PersonCounts{});
    EXPECT_EQ(table.Counted(), 4u);
    std::vector<std::size_t> codes;
    table.ForEachCounted([&](std::size_t code, const PersonCounts& counts) {
        codes.push_back(code);
        EXPECT_EQ(counts, some);
    });
    EXPECT_EQ(codes, (std::vector<std::size_t>{0, 300, 301, 16383}));

    // A page made and emptied again holds what a page never made does.
    PeopleCounts other(kJockeyCodes);
    EXPECT_NE(table, other);
    other.Change(1000) = PersonCounts{};
    for (const std::size_t code : {0u, 300u, 301u, 16383u}) {
        other.Change(code) = some;
    }
    EXPECT_EQ(table, other);
    other.Change(301).whole.wins = 2;
    EXPECT_NE(table, other);
    table.Clear();
    EXPECT_EQ(table, PeopleCounts(kJockeyCodes));
    EXPECT_EQ(table.Counted(), 0u);
    EXPECT_NE(PeopleCounts(kJockeyCodes), PeopleCounts(kTrainerCodes));

    EXPECT_THROW(table.At(kJockeyCodes), std::out_of_range);
    EXPECT_THROW(table.Change(kJockeyCodes), std::out_of_range);
}

TEST_F(RunnersSet, TheReaderChecksEveryRuleBehindTheCheckSum) {
    const RaceMap map = Build(Day(2018, 12, 31));
    const DataSetStamps stamps = StampsOfDataSet(platform::DiskFiles(), dataFolder());
    // Each change is sealed with a fresh check sum, so that only the rule can refuse it.
    const auto sealed = [](const std::string& b) { return Sealed(b); };
    const std::string bytes = FormatRunnerMapFile(map, stamps);
    const auto saved = ParseRunnerMapFile(bytes);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->map, map);
    EXPECT_EQ(saved->stamps, stamps);

    constexpr std::size_t kRaces = kFirstRaceAt;
    const std::size_t horsesAt = kRaces + map.races.size() * 16;
    const std::size_t countsAt = horsesAt + map.horses.size() * 4;
    const auto put32 = [](std::string b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"races out of order", put32(bytes, kRaces, 0xFFFFFF00)},
        {"one race twice", FirstRaceTwice(bytes)},
        {"a key with an entry number", put32(bytes, kRaces, map.races[0].key | 1)},
        {"race record 0", put32(bytes, kRaces + 4, 0)},
        {"slots past the end", put32(bytes, kRaces + 8, 0xFFFFFFF0)},
        {"32 entries", put32(bytes, kRaces + 12, 32)},
        {"padding", put32(bytes, kRaces + 12, 0x100 | map.races[0].entries)},
        {"a horse past the reach", put32(bytes, horsesAt, 524288)},
        {"more wins than starts", put32(bytes, countsAt + 12, 100)},
        {"more in the year than in the whole set", put32(bytes, countsAt + 8, 100)},
        {"people out of order", put32(bytes, countsAt + 4 + 36, 1)},
        {"a jockey code past 14 bits", put32(bytes, countsAt + 4, 16384)},
        {"a person with no counts",
         [&] {
             std::string b = bytes;
             for (std::size_t at = countsAt + 8; at < countsAt + 40; at += 4) {
                 b = put32(b, at, 0);
             }
             return b;
         }()},
        {"more jockeys than the file holds", put32(bytes, countsAt, 3)},
        {"a race count that does not fit the size", put32(bytes, 468, 1000)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ParseRunnerMapFile(sealed(c.bytes)).has_value()) << c.what;
    }
}

}  // namespace
}  // namespace stalvo
