// Any eight data files, held in memory, as the runner map is made from them: the making ends
// (a loop in the chains must not hang it), fails only with the input/output error, and gives a
// map that holds together and survives its own file.
//
// The input is a data-set input (fuzz_input.h); the free text is not used. The map must name
// no horse outside HORSE.IDX's runs and no horse twice in one race, keep every race's entries
// inside its slots, count each entry once for its jockey and once for its trainer, and read
// back from the bytes it is written as exactly. Counted again for another day, it keeps its
// runners and every person's counts over the whole set. Above all, it names exactly the
// entries, horses and counts that a slow reading of the chains one start at a time finds
// (fuzz/runner_oracle.h).
#include <algorithm>
#include <cstdint>
#include <exception>
#include <set>
#include <string>

#include "common/io_error.h"
#include "common/platform/memory_files.h"
#include "data/chart_record.h"
#include "data/race_map.h"
#include "data/race_map_file.h"
#include "data/two_run_search.h"
#include "fuzz/data_set_runs.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/runner_oracle.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("runner build", what);
}

std::uint64_t WholeStarts(const stalvo::PeopleCounts& people) {
    std::uint64_t starts = 0;
    people.ForEachCounted(
        [&](std::size_t, const stalvo::PersonCounts& person) { starts += person.whole.starts; });
    return starts;
}

void CheckMap(const stalvo::RaceMap& map) {
    using namespace stalvo;
    for (std::size_t i = 0; i < map.races.size(); ++i) {
        const MappedRace& race = map.races[i];
        if (i > 0 && !(map.races[i - 1].key < race.key)) {
            Finding("races out of key order");
        }
        if (std::uint64_t{race.firstSlot} + race.entries > map.horses.size() || race.entries > 31) {
            Finding("a race's entries run past its slots");
        }
        std::set<std::uint32_t> named;
        for (unsigned k = 1; k <= race.entries; ++k) {
            const std::uint32_t horse = map.horses[race.firstSlot + k - 1];
            if (horse > kTwoRunReach) {
                Finding("a horse past the index's reach");
            }
            if (horse != RaceMap::kNoHorse && !named.insert(horse).second) {
                Finding("one horse twice in one race");
            }
        }
    }
    if (WholeStarts(map.jockeys) != WholeStarts(map.trainers)) {
        Finding("the jockeys' starts and the trainers' starts differ");
    }
    const DataSetStamps stamps{};
    const auto again = ParseRunnerMapFile(FormatRunnerMapFile(map, stamps));
    if (!again || !(again->map == map)) {
        Finding("the map does not read back from its own file");
    }
}

// The counts made again for another day: the same races and horses, and every person's
// counts over the whole set as before.
void CheckRecount(const stalvo::RaceMap& before, const stalvo::RaceMap& after) {
    using namespace stalvo;
    if (after.races != before.races || after.horses != before.horses) {
        Finding("counting again changed the runners");
    }
    const auto sameWhole = [](const PeopleCounts& one, const PeopleCounts& other) {
        one.ForEachCounted([&](std::size_t code, const PersonCounts& counts) {
            if (other.At(code).whole != counts.whole) {
                Finding("counting again changed a person's counts over the whole set");
            }
        });
    };
    sameWhole(before.jockeys, after.jockeys);
    sameWhole(after.jockeys, before.jockeys);
    sameWhole(before.trainers, after.trainers);
    sameWhole(after.trainers, before.trainers);
}

// The counts of every person counted, made for `day` from that year's races alone, are those
// of the pass over CHART.IDX that `map` was counted by for the same day; nobody else is counted.
void CheckDayCounts(const stalvo::RaceMap& map, stalvo::platform::InputFile& chartIndex,
                    stalvo::DayNumber day) {
    using namespace stalvo;
    std::vector<std::uint16_t> jockeys;
    std::vector<std::uint16_t> trainers;
    map.jockeys.ForEachCounted([&](std::size_t code, const PersonCounts&) {
        jockeys.push_back(static_cast<std::uint16_t>(code));
    });
    map.trainers.ForEachCounted([&](std::size_t code, const PersonCounts&) {
        trainers.push_back(static_cast<std::uint16_t>(code));
    });
    const DayPeopleCounts some = CountPeopleForDay(map, chartIndex, day, jockeys, trainers);
    const auto same = [](const PeopleCounts& whole, const PeopleCounts& year) {
        whole.ForEachCounted([&](std::size_t code, const PersonCounts& counts) {
            if (year.At(code).lastYear != counts.lastYear || year.At(code).whole != PlaceCounts{}) {
                Finding("a day's counts from the year's races differ from the pass's");
            }
        });
        year.ForEachCounted([&](std::size_t code, const PersonCounts&) {
            if (whole.At(code) == PeopleCounts::kNone) {
                Finding("a day's counts name someone the pass did not count");
            }
        });
    };
    same(map.jockeys, some.jockeys);
    same(map.trainers, some.trainers);
}

// The day the counts are made for: with a free text, near a day of one of CHART.IDX's first
// records (the day itself, the next, or 364 to 366 days after), so that the year's first and
// last days are met; otherwise day 16000.
stalvo::DayNumber CountsDay(const stalvo::fuzz::DataSetInput& input) {
    constexpr std::size_t kChartIndex = 1;  // DataFileNames()
    constexpr int kOffsets[] = {0, 1, 364, 365, 366};
    const auto& chartIndex = input.files[kChartIndex];
    if (input.tail.empty() || !chartIndex) {
        return 16000;
    }
    const auto choice = static_cast<unsigned char>(input.tail[0]);
    const std::size_t record = 1 + choice % 8;
    const std::size_t at = record * stalvo::kChartRecordSize;
    if (chartIndex->size() < at + stalvo::kChartKeySize) {
        return 16000;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(chartIndex->data()) + at;
    const int day = stalvo::KeyDay(stalvo::Bytes(bytes, stalvo::kChartKeySize));
    return static_cast<stalvo::DayNumber>(std::min(day + kOffsets[choice / 8 % 5], 65535));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stalvo;
    const auto input = fuzz::SplitDataSet(data, size);
    platform::MemoryFiles files;
    fuzz::PutDataSet(files, fuzz::kMemoryFolder, input);
    try {
        const auto chartMap = files.OpenInput(std::string(fuzz::kMemoryFolder) + "CHART.MAP");
        const auto chartIndex = files.OpenInput(std::string(fuzz::kMemoryFolder) + "CHART.IDX");
        const auto horseIndex = files.OpenInput(std::string(fuzz::kMemoryFolder) + "HORSE.IDX");
        const DayNumber today = CountsDay(input);
        RaceMap map = BuildRaceMap({*chartMap, *chartIndex, *horseIndex}, today, nullptr);
        CheckMap(map);
        if (const std::string difference = fuzz::CompareRunners(
                fuzz::ReadRunnersSlowly(files, fuzz::kMemoryFolder, today), map);
            !difference.empty()) {
            Finding("the map and a reading of the chains one start at a time differ: " +
                    difference);
        }
        const RaceMap built = map;
        // Counted again for the day after: the year then starts and ends a day later.
        const auto nextDay = static_cast<DayNumber>(today == 65535 ? 1000 : today + 1);
        RecountPeople(map, *chartIndex, nextDay, nullptr);
        CheckMap(map);
        CheckRecount(built, map);
        if (const std::string difference = fuzz::ComparePeople(
                fuzz::CountPeopleSlowly(files, fuzz::kMemoryFolder, nextDay), map);
            !difference.empty()) {
            Finding("counted again, the map and a reading of the counts differ: " + difference);
        }
        CheckDayCounts(map, *chartIndex, nextDay);
    } catch (const IoError&) {
        // A file that is missing or cannot be read: the window says so.
    } catch (const std::exception& e) {
        Finding(std::string("exception other than the input/output error: ") + e.what());
    }
    return 0;
}
