/*
 * Works out by plain record-by-record reading which horse ran in a chart entry and how often
 * jockeys and trainers started and placed, then checks a `RaceMap` against the result.
 * `ReadRunnersSlowly` follows the horses' chains of races from HORSE.IDX and then counts people
 * over CHART.IDX, while `CountPeopleSlowly` does the counting alone. Both go through one
 * `ChartReader`, which remembers its race searches, and both fill a `SlowRunners`. The compare
 * functions take that with the map and return an empty string when the two agree, otherwise a text
 * naming a difference.
 */
#include "fuzz/runner_oracle.h"

#include <algorithm>
#include <optional>
#include <set>

#include "common/io_error.h"
#include "data/chart_record.h"
#include "data/charts.h"
#include "data/data_files.h"
#include "data/horse_record.h"
#include "data/record_file.h"
#include "data/two_run_search.h"

namespace stalvo::fuzz {

namespace {

// The day in a previous-race key that ends a horse's chain. It is not the day 0 that marks a horse
// without a start in its HORSE.IDX record.
constexpr DayNumber kNoRaceDay = 65535;

struct FoundRace {
    std::int64_t record = 0;  // CHART.IDX number of its race record
    unsigned entries = 0;     // as its race record counts them, at most 31
};

// The chart pair read one record at a time, as a report run reads it.
class ChartReader {
  public:
    // A failed open leaves `records_` at 0, so `ChartAt` gives nothing and the count over the
    // charts has no turns. `charts_` is given the address of `files`, so callers declare `files`
    // before the reader.
    ChartReader(DataFiles& files, const std::string& folder) : charts_(&files) {
        try {
            charts_.OpenChartFiles(folder);
            records_ = charts_.indexFile().RecordCount();
        } catch (const IoError&) {
            // CHART.MAP without its header or CHART.IDX without its first record: no race.
        }
    }

    // Counts record 0 too, so the numbers that can be read as entries run from 1 to `records() -
    // 1`.
    std::int64_t records() const { return records_; }

    // The race of `key` (its entry number left out) as the chart search finds it.
    std::optional<FoundRace> Race(Bytes key) {
        const ChartKey raceKey = RaceKeyOf(key);
        if (const auto known = races_.find(raceKey); known != races_.end()) {
            return known->second;
        }
        std::optional<FoundRace> found;
        if (charts_.isOpen()) {
            try {
                ChartRecord raceRecord{};
                const std::int32_t record = charts_.FindRace(raceKey, raceRecord);
                if (record > 0) {
                    found = FoundRace{
                        record,
                        std::min<unsigned>(Byte(raceRecord, kEntryCountOffset), kMostEntries)};
                }
            } catch (const IoError&) {
                // A probe or the race record past a file's end: the search fails.
            }
        }
        // A search that found nothing or failed is kept as well, so other entries with the same
        // race key do not repeat it.
        races_.emplace(raceKey, found);
        return found;
    }

    // CHART.IDX record n (1 …), if the file holds it.
    std::optional<ChartRecord> ChartAt(std::int64_t n) {
        if (n < 1 || n >= records_) {
            return std::nullopt;
        }
        try {
            ChartRecord record{};
            charts_.ReadChartRecord(n, record);
            return record;
        } catch (const IoError&) {
            // The number was in range but the read failed. Callers see the same empty result as
            // for a number past the end, and stop there.
            return std::nullopt;
        }
    }

  private:
    Charts charts_;
    std::int64_t records_ = 0;
    std::map<ChartKey, std::optional<FoundRace>> races_;
};

// A place past third adds to the starts alone.
void AddPlace(PlaceCounts& counts, unsigned place) {
    ++counts.starts;
    if (place == 1) {
        ++counts.wins;
    } else if (place == 2) {
        ++counts.seconds;
    } else if (place == 3) {
        ++counts.thirds;
    }
}

void AddStart(PersonCounts& person, unsigned place, bool lastYear) {
    AddPlace(person.whole, place);
    if (lastYear) {
        AddPlace(person.lastYear, place);
    }
}

// Goes through CHART.IDX in record order and credits a start to the jockey and the trainer of an
// entry. The entry number in the key serves as the finishing place, so entry 1 is a win. The first
// record that cannot be read ends the count, and what was counted before it stays.
void CountPeople(ChartReader& charts, DayNumber today, SlowRunners& out) {
    for (std::int64_t n = 1; n < charts.records(); ++n) {
        const auto record = charts.ChartAt(n);
        if (!record) {
            break;
        }
        const unsigned k = KeyEntry(*record);
        if (k == 0) {
            continue;  // a race record or a closing record
        }
        const auto race = charts.Race(*record);
        // The entry must stand exactly its number after its race record: with the race at record
        // 100, entry 3 counts only at n = 103. A stray copy of the key elsewhere is skipped.
        if (!race || k > race->entries || race->record + k != n) {
            continue;  // not an entry of its race
        }
        const int day = KeyDay(*record);
        // A race of `today` itself is outside the year, and one exactly `kRecordsPeriodDays`
        // earlier is inside. The sum is done in int, so a small `today` gives a negative lower
        // bound instead of wrapping.
        const bool lastYear = day < int{today} && day >= int{today} - int{kRecordsPeriodDays};
        // The masks keep the low 14 bits for the jockey and the low 15 for the trainer, so codes
        // reach at most 16383 and 32767. Higher bits of either word do not split one person into
        // two.
        AddStart(out.jockeys[LittleEndian16(*record, kJockeyWordOffset) & 0x3FFFu], k, lastYear);
        AddStart(out.trainers[LittleEndian16(*record, kTrainerWordOffset) & 0x7FFFu], k, lastYear);
    }
}

// Follows each horse from the latest race key in its HORSE.IDX record to the previous key held in
// the entry found, and so on back, noting the horse for the entries it passes.
void WalkChains(ChartReader& charts, DataFiles& files, const std::string& folder,
                SlowRunners& out) {
    RecordFile horses(&files);
    HorseRecord header{};
    try {
        horses.Open(folder + "HORSE.IDX", kHorseRecordSize);
        horses.Read(0, header);
    } catch (const IoError&) {
        return;
    }
    // The header's two counts are added in 64 bits so that the sum cannot wrap before it is
    // capped. The loop also stops at the records the file really holds.
    const std::int64_t count =
        std::min<std::int64_t>(std::int64_t{LittleEndian32(header, kHeaderN1Offset)} +
                                   LittleEndian32(header, kHeaderN2Offset),
                               kTwoRunReach);
    const std::int64_t held = horses.RecordCount();
    for (std::int64_t h = 1; h <= count && h < held; ++h) {
        HorseRecord horse{};
        horses.Read(h, horse);
        ChartKey key{};
        std::copy_n(horse.begin() + kLatestKeyOffset, kChartKeySize, key.begin());
        if (KeyDay(key) == 0) {
            continue;  // no start on file
        }
        std::set<ChartKey> racesOfHorse;
        while (KeyDay(key) != kNoRaceDay) {
            const auto race = charts.Race(key);
            const unsigned k = KeyEntry(key);
            if (!race || k < 1 || k > race->entries) {
                break;
            }
            const std::int64_t n = race->record + k;
            const auto entry = charts.ChartAt(n);
            // An entry belongs to the first horse that reaches it, so the lower record number
            // wins. This also ends a chain that loops: going A, B, A, the second visit finds A's
            // entry taken. `racesOfHorse` stops a chain that comes back to a race through a
            // different entry.
            if (!entry || out.horseOfEntry.contains(n) || racesOfHorse.contains(RaceKeyOf(key))) {
                break;
            }
            out.horseOfEntry[n] = static_cast<std::uint32_t>(h);
            racesOfHorse.insert(RaceKeyOf(key));
            std::copy_n(entry->begin() + kPreviousKeyOffset, kChartKeySize, key.begin());
        }
    }
}

// Gives starts/wins/seconds/thirds for the year and for the whole, as in "year 2/1/0/0, whole
// 5/1/2/0".
std::string Show(const PersonCounts& counts) {
    const auto part = [](const PlaceCounts& c) {
        return std::to_string(c.starts) + "/" + std::to_string(c.wins) + "/" +
               std::to_string(c.seconds) + "/" + std::to_string(c.thirds);
    };
    return "year " + part(counts.lastYear) + ", whole " + part(counts.whole);
}

// Compares in both directions, since a person may be counted on one side only; a code the reading
// lacks is compared with `kNone`. The first unequal code is kept, as the visit of the map's codes
// runs on after it.
std::string CompareCodes(const char* who, const std::map<unsigned, PersonCounts>& expected,
                         const PeopleCounts& built) {
    std::string difference;
    const auto differs = [&](std::size_t code) {
        const auto found = expected.find(static_cast<unsigned>(code));
        const PersonCounts& want = found == expected.end() ? PeopleCounts::kNone : found->second;
        if (built.At(code) != want && difference.empty()) {
            difference = std::string(who) + " " + std::to_string(code) + ": the map counts " +
                         Show(built.At(code)) + ", the reading " + Show(want);
        }
    };
    built.ForEachCounted([&](std::size_t code, const PersonCounts&) { differs(code); });
    for (const auto& [code, counts] : expected) {
        // Checked before `differs`, which would ask the map for a code beyond its range.
        if (code >= built.codes()) {
            return std::string(who) + " " + std::to_string(code) + " past the map's codes";
        }
        differs(code);
    }
    return difference;
}

}  // namespace

SlowRunners CountPeopleSlowly(platform::FileOpener& opener, const std::string& folder,
                              DayNumber today) {
    DataFiles files(opener, 0);
    ChartReader charts(files, folder);
    SlowRunners out;
    CountPeople(charts, today, out);
    return out;
}

std::string ComparePeople(const SlowRunners& expected, const RaceMap& map) {
    if (std::string jockeys = CompareCodes("jockey", expected.jockeys, map.jockeys);
        !jockeys.empty()) {
        return jockeys;
    }
    return CompareCodes("trainer", expected.trainers, map.trainers);
}

SlowRunners ReadRunnersSlowly(platform::FileOpener& opener, const std::string& folder,
                              DayNumber today) {
    DataFiles files(opener, 0);
    ChartReader charts(files, folder);
    SlowRunners out;
    WalkChains(charts, files, folder, out);
    CountPeople(charts, today, out);
    return out;
}

// Lists the horses the map names by CHART.IDX record, then checks that list against the reading
// both ways before comparing the people.
std::string CompareRunners(const SlowRunners& expected, const RaceMap& map) {
    std::map<std::int64_t, std::uint32_t> named;
    for (const MappedRace& race : map.races) {
        for (unsigned k = 1; k <= race.entries; ++k) {
            const std::uint32_t horse = map.HorseOf(race.key, race.record, k);
            if (horse == RaceMap::kNoHorse) {
                continue;
            }
            const std::int64_t n = std::int64_t{race.record} + k;
            // Two races overlap here if both name a horse for one record: entry 4 of a race at 100
            // and entry 1 of a race at 103 are both record 104.
            if (!named.emplace(n, horse).second) {
                return "CHART.IDX record " + std::to_string(n) + " is named in two races";
            }
        }
    }
    const auto horseName = [](const std::map<std::int64_t, std::uint32_t>& of, std::int64_t n) {
        const auto found = of.find(n);
        return found == of.end() ? std::string("no horse")
                                 : "horse " + std::to_string(found->second);
    };
    for (const auto& [n, horse] : named) {
        if (horseName(expected.horseOfEntry, n) != horseName(named, n)) {
            return "CHART.IDX record " + std::to_string(n) + ": the map names " +
                   horseName(named, n) + ", the reading " + horseName(expected.horseOfEntry, n);
        }
    }
    // The loop above saw only records the map names, so this one finds those that only the reading
    // has.
    for (const auto& [n, horse] : expected.horseOfEntry) {
        if (!named.contains(n)) {
            return "CHART.IDX record " + std::to_string(n) +
                   ": the map names no horse, the reading " + horseName(expected.horseOfEntry, n);
        }
    }
    return ComparePeople(expected, map);
}

}  // namespace stalvo::fuzz
