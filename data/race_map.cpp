#include "data/race_map.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "data/chart_record.h"
#include "data/charts.h"
#include "data/horse_record.h"
#include "data/two_run_search.h"

namespace stalvo {

namespace {

// Records read a time from the files read from start to end.
constexpr std::size_t kChunkRecords = 32768;
constexpr std::uint32_t kNoKeyValue = 0xFFFFFFFF;
constexpr DayNumber kNoRaceDay = 65535;
// A slot whose entry record does not belong to its race (while the map is being built).
constexpr std::uint32_t kNotAnEntry = 0xFFFFFFFF;

// How much of the work each pass is.
constexpr double kMapShare = 0.05;
constexpr double kScanShare = 0.65;

DayNumber DayOf(std::uint32_t keyValue) {
    return static_cast<DayNumber>(keyValue >> 16);
}

unsigned EntryOf(std::uint32_t keyValue) {
    return keyValue & 0x1F;
}

void Report(const WorkProgress& progress, double fraction) {
    if (progress && !progress(std::clamp(fraction, 0.0, 1.0))) {
        throw WorkStopped{};
    }
}

// The records of `file` from `first` to one before `end`, `kChunkRecords` at a time: visit(n,
// record) for each whole record the file holds; a file shorter than `end` ends the walk there.
template <typename Visit>
void ForEachRecord(platform::InputFile& file, std::size_t size, std::uint64_t first,
                   std::uint64_t end, const std::function<void(double)>& chunkDone, Visit&& visit) {
    // A header may claim far more records than the file holds: the buffer is no larger than
    // the records there are.
    end = std::min(end, file.Size() / size);
    if (end <= first) {
        return;
    }
    std::vector<std::uint8_t> chunk(std::min<std::uint64_t>(kChunkRecords, end - first) * size);
    for (std::uint64_t n = first; n < end;) {
        const std::uint64_t want = std::min<std::uint64_t>(kChunkRecords, end - n);
        const std::size_t got =
            file.ReadAt(n * size, std::span<std::uint8_t>(chunk.data(), want * size));
        const std::uint64_t whole = got / size;
        for (std::uint64_t i = 0; i < whole; ++i) {
            visit(n + i, Bytes(chunk.data() + i * size, size));
        }
        if (whole < want) {
            return;
        }
        n += whole;
        chunkDone(static_cast<double>(n - first) / static_cast<double>(end - first));
    }
}

// Race keys to races, by open addressing over a power-of-two table.
class RaceIndex {
  public:
    explicit RaceIndex(const std::vector<MappedRace>& races)
        : races_(races),
          mask_(std::bit_ceil(std::max<std::size_t>(2 * races.size(), 16)) - 1),
          table_(mask_ + 1, 0) {
        for (std::size_t i = 0; i < races.size(); ++i) {
            std::size_t at = Hash(races[i].key);
            while (table_[at] != 0) {
                at = (at + 1) & mask_;
            }
            table_[at] = static_cast<std::uint32_t>(i + 1);
        }
    }

    // The index of the race with `raceKey`, or -1.
    std::int64_t Find(std::uint32_t raceKey) const {
        for (std::size_t at = Hash(raceKey);; at = (at + 1) & mask_) {
            const std::uint32_t slot = table_[at];
            if (slot == 0) {
                return -1;
            }
            if (races_[slot - 1].key == raceKey) {
                return slot - 1;
            }
        }
    }

  private:
    std::size_t Hash(std::uint32_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B1u) >> 7) & mask_;
    }

    const std::vector<MappedRace>& races_;
    std::size_t mask_;
    std::vector<std::uint32_t> table_;
};

// CHART.MAP held in memory, searched as the chart search does.
class MapInMemory {
  public:
    explicit MapInMemory(platform::InputFile& file) {
        Record<kChartMapRecordSize> header{};
        if (file.ReadAt(0, header) < header.size()) {
            return;
        }
        n1_ = LittleEndian32(header, kHeaderN1Offset);
        n2_ = LittleEndian32(header, kHeaderN2Offset);
        first_ = FirstRun(n1_, EmptyRun::kZeroZero);
        second_ = SecondRun(n1_, n2_, EmptyRun::kZeroZero);
        const std::int64_t last = std::max(first_.hi, second_.hi);
        // Only the records the file holds, whatever its header claims.
        const std::uint64_t held = file.Size() / kChartMapRecordSize;
        const auto wanted = static_cast<std::uint64_t>(std::max<std::int64_t>(last + 1, 0));
        bytes_.resize(static_cast<std::size_t>(std::min(wanted, held)) * kChartMapRecordSize);
        const std::size_t got = file.ReadAt(0, bytes_);
        records_ = got / kChartMapRecordSize;
    }

    // The masked keys of every record of both runs that the file holds.
    std::vector<std::uint32_t> RaceKeys() const {
        std::vector<std::uint32_t> keys;
        for (const SearchRun& run : {first_, second_}) {
            for (std::int64_t m = std::max<std::int64_t>(run.lo, 1);
                 m <= run.hi && static_cast<std::size_t>(m) < records_; ++m) {
                keys.push_back(RaceKeyValue(ChartKeyValue(RecordAt(m))));
            }
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    }

    // What the chart search gives for the race key: the CHART.IDX number of its race record,
    // or nothing (no match, a record number out of range, or a probe past the file's end,
    // which fails the search in the viewer).
    std::optional<std::uint32_t> FindRace(std::uint32_t raceKey) const {
        if (DayOf(raceKey) == kNoRaceDay) {
            return std::nullopt;
        }
        bool failed = false;
        std::uint32_t record = 0;
        const auto probe = [&](std::int64_t m) {
            if (static_cast<std::size_t>(m) >= records_) {
                failed = true;
                return ProbeOrder::kAbove;
            }
            const Bytes probed = RecordAt(m);
            const std::uint32_t key = RaceKeyValue(ChartKeyValue(probed));
            if (key == raceKey) {
                record = LittleEndian32(probed, kChartMapRecordNumberOffset);
                return ProbeOrder::kMatch;
            }
            return key < raceKey ? ProbeOrder::kBelow : ProbeOrder::kAbove;
        };
        RunOutcome outcome = SearchRunOf(kChartSearchStart, first_, probe);
        if (!outcome.matched && !failed) {
            outcome = SearchRunOf(kChartSearchStart, second_, probe);
        }
        if (failed || !outcome.matched || record < 1 || record > kLastChartRecord) {
            return std::nullopt;
        }
        return record;
    }

  private:
    Bytes RecordAt(std::int64_t m) const {
        return Bytes(bytes_.data() + static_cast<std::size_t>(m) * kChartMapRecordSize,
                     kChartMapRecordSize);
    }

    std::uint32_t n1_ = 0;
    std::uint32_t n2_ = 0;
    SearchRun first_{0, 0};
    SearchRun second_{0, 0};
    std::vector<std::uint8_t> bytes_;
    std::size_t records_ = 0;
};

std::vector<MappedRace> FindRaces(platform::InputFile& chartMap) {
    const MapInMemory map(chartMap);
    std::vector<MappedRace> races;
    for (const std::uint32_t key : map.RaceKeys()) {
        if (const auto record = map.FindRace(key)) {
            races.push_back(MappedRace{key, *record, 0, 0});
        }
    }
    return races;
}

void CountPlace(PlaceCounts& counts, unsigned place) {
    ++counts.starts;
    counts.wins += place == 1 ? 1 : 0;
    counts.seconds += place == 2 ? 1 : 0;
    counts.thirds += place == 3 ? 1 : 0;
}

class PeopleCounter {
  public:
    PeopleCounter(RaceMap& map, DayNumber today) : map_(map), today_(today) {
        map.jockeys.Clear();
        map.trainers.Clear();
        map.countsDay = today;
    }

    void Count(Bytes entry, unsigned place) {
        const int day = KeyDay(entry);
        const bool lastYear = day < today_ && day >= today_ - int{kRecordsPeriodDays};
        Add(map_.jockeys.Change(LittleEndian16(entry, kJockeyWordOffset) & (kJockeyCodes - 1)),
            place, lastYear);
        Add(map_.trainers.Change(LittleEndian16(entry, kTrainerWordOffset) & (kTrainerCodes - 1)),
            place, lastYear);
    }

  private:
    static void Add(PersonCounts& counts, unsigned place, bool lastYear) {
        CountPlace(counts.whole, place);
        if (lastYear) {
            CountPlace(counts.lastYear, place);
        }
    }

    RaceMap& map_;
    int today_;
};

// The races in the order of their race records' numbers.
std::vector<std::uint32_t> RacesByRecord(const std::vector<MappedRace>& races) {
    std::vector<std::uint32_t> byRecord(races.size());
    for (std::uint32_t i = 0; i < byRecord.size(); ++i) {
        byRecord[i] = i;
    }
    std::sort(byRecord.begin(), byRecord.end(),
              [&](std::uint32_t a, std::uint32_t b) { return races[a].record < races[b].record; });
    return byRecord;
}

// Reads CHART.IDX from start to end. onRaceRecord(n, record) comes first for every record n
// (it may set the entry count of the races whose race record n is); then onEntry(race, k,
// record) for every race whose entry k is record n, as the race history reads a race: entry k
// of race t is record t.record + k, k from 1 to t.entries, whatever the record's own key says.
// A record lies in the entries of the races whose race records are at most 31 before it.
template <typename OnRaceRecord, typename OnEntry>
void ScanCharts(platform::InputFile& chartIndex, std::vector<MappedRace>& races,
                const std::vector<std::uint32_t>& byRecord, double from, double share,
                const WorkProgress& progress, OnRaceRecord&& onRaceRecord, OnEntry&& onEntry) {
    const std::uint64_t end = chartIndex.Size() / kChartRecordSize;
    std::size_t first = 0;  // the first race (by record) whose entries may reach record n
    std::size_t met = 0;    // the races whose race record comes before record n
    ForEachRecord(
        chartIndex, kChartRecordSize, 1, end,
        [&](double done) { Report(progress, from + share * done); },
        [&](std::uint64_t n, Bytes record) {
            for (; first < met && races[byRecord[first]].record + std::uint64_t{kMostEntries} < n;
                 ++first) {
            }
            for (std::size_t i = first; i < met; ++i) {
                MappedRace& race = races[byRecord[i]];
                const std::uint64_t k = n - race.record;
                if (k >= 1 && k <= race.entries) {
                    onEntry(race, static_cast<unsigned>(k), record);
                }
            }
            onRaceRecord(n, record);
            for (; met < byRecord.size() && races[byRecord[met]].record <= n; ++met) {
            }
        });
}

// Whether an entry record's own key is its race's key with its finishing place: only such a
// record counts for its jockey and trainer.
bool KeyedAsEntry(const MappedRace& race, unsigned k, Bytes record) {
    return ChartKeyValue(record) == (race.key | k);
}

}  // namespace

std::uint32_t ChartKeyValue(Bytes key, std::size_t offset) {
    return (std::uint32_t{Byte(key, offset)} << 24) | (std::uint32_t{Byte(key, offset + 1)} << 16) |
           (std::uint32_t{Byte(key, offset + 2)} << 8) | Byte(key, offset + 3);
}

const MappedRace* RaceMap::FindRaceByKey(std::uint32_t raceKey) const {
    const auto found =
        std::lower_bound(races.begin(), races.end(), raceKey,
                         [](const MappedRace& race, std::uint32_t key) { return race.key < key; });
    return found != races.end() && found->key == raceKey ? &*found : nullptr;
}

std::uint32_t RaceMap::HorseOf(std::uint32_t raceKey, std::uint32_t record, unsigned k) const {
    const MappedRace* race = FindRaceByKey(RaceKeyValue(raceKey));
    if (race == nullptr || race->record != record || k < 1 || k > race->entries) {
        return kNoHorse;
    }
    const std::size_t slot = std::size_t{race->firstSlot} + k - 1;
    return slot < horses.size() ? horses[slot] : kNoHorse;
}

PeopleCounts::PeopleCounts(std::size_t codes)
    : codes_(codes / kPageCodes * kPageCodes), pages_(codes / kPageCodes) {}

const PersonCounts& PeopleCounts::At(std::size_t code) const {
    const std::vector<PersonCounts>& page = pages_.at(code / kPageCodes);
    return page.empty() ? kNone : page[code % kPageCodes];
}

void PeopleCounts::MakePage(std::size_t code) {
    pages_.at(code / kPageCodes).resize(kPageCodes);
}

void PeopleCounts::Clear() {
    // The pages are kept: counting the same files again names the same people.
    for (std::vector<PersonCounts>& page : pages_) {
        std::fill(page.begin(), page.end(), kNone);
    }
}

std::size_t PeopleCounts::Counted() const {
    std::size_t counted = 0;
    ForEachCounted([&](std::size_t, const PersonCounts&) { ++counted; });
    return counted;
}

bool operator==(const PeopleCounts& a, const PeopleCounts& b) {
    if (a.pages_.size() != b.pages_.size()) {
        return false;
    }
    for (std::size_t page = 0; page < a.pages_.size(); ++page) {
        const auto& left = a.pages_[page];
        const auto& right = b.pages_[page];
        if (left.empty() && right.empty()) {
            continue;
        }
        for (std::size_t i = 0; i < PeopleCounts::kPageCodes; ++i) {
            const std::size_t code = page * PeopleCounts::kPageCodes + i;
            if (a.At(code) != b.At(code)) {
                return false;
            }
        }
    }
    return true;
}

const PersonCounts& RaceMap::Jockey(std::uint16_t code) const {
    return jockeys.At(code & (kJockeyCodes - 1));
}

const PersonCounts& RaceMap::Trainer(std::uint16_t code) const {
    return trainers.At(code & (kTrainerCodes - 1));
}

RaceMap BuildRaceMap(const RaceMapFiles& files, DayNumber today, const WorkProgress& progress) {
    Report(progress, 0);
    RaceMap map;
    map.races = FindRaces(files.chartMap);
    Report(progress, kMapShare);

    // Races by the number of their race record, so that the scan meets each one's race record.
    const std::vector<std::uint32_t> byRecord = RacesByRecord(map.races);
    const RaceIndex index(map.races);
    std::vector<std::uint32_t> previous;
    std::size_t nextByRecord = 0;
    std::uint32_t slots = 0;
    PeopleCounter people(map, today);
    const std::uint64_t chartRecords = files.chartIndex.Size() / kChartRecordSize;
    ScanCharts(
        files.chartIndex, map.races, byRecord, kMapShare, kScanShare, progress,
        [&](std::uint64_t n, Bytes record) {
            for (; nextByRecord < byRecord.size() && map.races[byRecord[nextByRecord]].record == n;
                 ++nextByRecord) {
                MappedRace& race = map.races[byRecord[nextByRecord]];
                // Entries past the end of CHART.IDX are no entries.
                const std::uint64_t left = chartRecords - 1 - n;
                race.entries = static_cast<std::uint8_t>(
                    std::min<std::uint64_t>({Byte(record, kEntryCountOffset), kMostEntries, left}));
                race.firstSlot = slots;
                slots += race.entries;
                map.horses.resize(slots, kNotAnEntry);
                previous.resize(slots, kNoKeyValue);
            }
        },
        [&](const MappedRace& race, unsigned k, Bytes record) {
            const std::size_t slot = std::size_t{race.firstSlot} + k - 1;
            map.horses[slot] = RaceMap::kNoHorse;
            previous[slot] = ChartKeyValue(record, kPreviousKeyOffset);
            if (KeyedAsEntry(race, k, record)) {
                people.Count(record, k);
            }
        });
    Report(progress, kMapShare + kScanShare);

    Record<kHorseRecordSize> header{};
    std::uint64_t horses = 0;
    if (files.horseIndex.ReadAt(0, header) == header.size()) {
        horses = std::min<std::uint64_t>(std::uint64_t{LittleEndian32(header, kHeaderN1Offset)} +
                                             LittleEndian32(header, kHeaderN2Offset),
                                         kTwoRunReach);
    }
    const double walkFrom = kMapShare + kScanShare;
    // The horse whose walk last came through each race (0: none yet): a horse runs once in a
    // race, so a link back into a race its own walk has named ends the walk.
    std::vector<std::uint32_t> walkedBy(map.races.size(), 0);
    // The CHART.IDX records named so far: races whose records overlap share entry records, and
    // a record is the start of one horse only.
    std::vector<bool> named(static_cast<std::size_t>(chartRecords), false);
    ForEachRecord(
        files.horseIndex, kHorseRecordSize, 1, horses + 1,
        [&](double done) { Report(progress, walkFrom + (1 - walkFrom) * done); },
        [&](std::uint64_t h, Bytes horse) {
            std::uint32_t key = ChartKeyValue(horse, kLatestKeyOffset);
            if (DayOf(key) == 0) {
                return;  // no start on file
            }
            // The chain as the race history reads it: the race the link's key finds, its entry
            // by the link's entry number, the next link from that entry record. Each step names
            // a record not named before, so the walk ends.
            while (key != kNoKeyValue && DayOf(key) != kNoRaceDay) {
                const std::int64_t found = index.Find(RaceKeyValue(key));
                const unsigned k = EntryOf(key);
                if (found < 0 || k < 1 || k > map.races[static_cast<std::size_t>(found)].entries) {
                    return;
                }
                const MappedRace& race = map.races[static_cast<std::size_t>(found)];
                const std::size_t slot = std::size_t{race.firstSlot} + k - 1;
                const std::uint64_t n = std::uint64_t{race.record} + k;
                if (map.horses[slot] == kNotAnEntry || n >= named.size() || named[n] ||
                    walkedBy[static_cast<std::size_t>(found)] == h) {
                    return;  // not read, named already, or a race named for h
                }
                walkedBy[static_cast<std::size_t>(found)] = static_cast<std::uint32_t>(h);
                map.horses[slot] = static_cast<std::uint32_t>(h);
                named[n] = true;
                key = previous[slot];
            }
        });
    std::replace(map.horses.begin(), map.horses.end(), kNotAnEntry, RaceMap::kNoHorse);
    Report(progress, 1);
    return map;
}

void RecountPeople(RaceMap& map, platform::InputFile& chartIndex, DayNumber today,
                   const WorkProgress& progress) {
    Report(progress, 0);
    PeopleCounter people(map, today);
    ScanCharts(
        chartIndex, map.races, RacesByRecord(map.races), 0, 1, progress,
        [](std::uint64_t, Bytes) {},
        [&](const MappedRace& race, unsigned k, Bytes record) {
            if (KeyedAsEntry(race, k, record)) {
                people.Count(record, k);
            }
        });
    Report(progress, 1);
}

namespace {

// CHART.IDX records read at a time for a day's counts: a year of races lies in few such reads
// when the file holds them in date order, and the buffer stays small when it does not.
constexpr std::uint64_t kDayChunkRecords = 4096;

// The races of `map` run on the 365 days before `day`, in the order of their race records.
std::vector<const MappedRace*> RacesOfYearBefore(const RaceMap& map, DayNumber day) {
    const int from = std::max(0, int{day} - int{kRecordsPeriodDays});
    auto firstOfDay = [&map](int d) {
        return std::lower_bound(
            map.races.begin(), map.races.end(), static_cast<std::uint32_t>(d) << 16,
            [](const MappedRace& race, std::uint32_t key) { return race.key < key; });
    };
    std::vector<const MappedRace*> races;
    for (auto race = firstOfDay(from); race != firstOfDay(day); ++race) {
        races.push_back(&*race);
    }
    std::sort(races.begin(), races.end(),
              [](const MappedRace* a, const MappedRace* b) { return a->record < b->record; });
    return races;
}

}  // namespace

DayPeopleCounts CountPeopleForDay(const RaceMap& map, platform::InputFile& chartIndex,
                                  DayNumber day, const std::vector<std::uint16_t>& jockeys,
                                  const std::vector<std::uint16_t>& trainers) {
    DayPeopleCounts counts;
    counts.day = day;
    if (jockeys.empty() && trainers.empty()) {
        return counts;
    }
    std::vector<bool> jockeyWanted(kJockeyCodes);
    std::vector<bool> trainerWanted(kTrainerCodes);
    for (const std::uint16_t code : jockeys) {
        jockeyWanted[code & (kJockeyCodes - 1)] = true;
    }
    for (const std::uint16_t code : trainers) {
        trainerWanted[code & (kTrainerCodes - 1)] = true;
    }
    // As the whole pass reads a race: entry k is record race.record + k, for k up to its entry
    // count and never past the 31st, in the whole records the file holds.
    const std::uint64_t end = chartIndex.Size() / kChartRecordSize;
    std::vector<std::uint8_t> chunk;
    std::uint64_t chunkFirst = 0;
    std::uint64_t chunkRecords = 0;
    for (const MappedRace* race : RacesOfYearBefore(map, day)) {
        const unsigned entries = std::min<unsigned>(race->entries, kMostEntries);
        const std::uint64_t first = std::uint64_t{race->record} + 1;
        if (entries == 0 || first >= end) {
            continue;
        }
        const std::uint64_t last = std::min<std::uint64_t>(race->record + entries, end - 1);
        if (first < chunkFirst || last >= chunkFirst + chunkRecords) {
            const std::uint64_t want =
                std::min(std::max<std::uint64_t>(kDayChunkRecords, last - first + 1), end - first);
            chunk.resize(want * kChartRecordSize);
            chunkFirst = first;
            chunkRecords = chartIndex.ReadAt(first * kChartRecordSize, chunk) / kChartRecordSize;
        }
        for (unsigned k = 1; k <= entries; ++k) {
            const std::uint64_t n = std::uint64_t{race->record} + k;
            if (n < chunkFirst || n >= chunkFirst + chunkRecords) {
                break;
            }
            const Bytes record(chunk.data() + (n - chunkFirst) * kChartRecordSize,
                               kChartRecordSize);
            if (!KeyedAsEntry(*race, k, record)) {
                continue;
            }
            const std::size_t jockey =
                LittleEndian16(record, kJockeyWordOffset) & (kJockeyCodes - 1);
            const std::size_t trainer =
                LittleEndian16(record, kTrainerWordOffset) & (kTrainerCodes - 1);
            if (jockeyWanted[jockey]) {
                CountPlace(counts.jockeys.Change(jockey).lastYear, k);
            }
            if (trainerWanted[trainer]) {
                CountPlace(counts.trainers.Change(trainer).lastYear, k);
            }
        }
    }
    return counts;
}

}  // namespace stalvo
