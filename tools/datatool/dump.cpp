/*
 * Turns the raw files back into a Source and writes that as text. ReadSource takes in people and
 * horses, walks CHART.IDX from front to back, marks the races that CHART.MAP leads to, then gives
 * each entry a horse by following the chains of starts. Stored keys that do not follow from the
 * result are kept as overrides. Positions carry meaning throughout: horse h is HORSE.IDX record h
 * + 1, and races stay in file order. WriteDumpText relies on this to find the raw records again.
 */
#include "tools/datatool/dump.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "data/horse_record.h"
#include "data/person_record.h"
#include "data/two_run_search.h"
#include "tools/cli/messages.h"
#include "tools/datatool/writer.h"

namespace stalvo::datatool {

namespace {

// Stands for an entry whose horse is not known yet. None is left once AttributeEntries has
// returned.
constexpr std::uint32_t kNoHorse = 0xFFFFFFFF;

// Makes sure that the header record can be read, so that callers may take RecordAt(0) and subtract
// 1 from records().
void Require(const RawFile& file) {
    const std::string& item = file.path.empty() ? file.name : file.path;
    if (!file.present) {
        throw UnreadableError(cli::ItemFault(item, cli::kFileMissing));
    }
    if (file.records() == 0) {
        throw UnreadableError(cli::ItemFault(item, "the file holds no header record"));
    }
}

// Stored values are shifted by 120: 135 means 15 and 0 means −120. Bytes 0 to 240 thus cover −120
// to 120, which fits the signed byte, and 241 to 255 mean that there is no value.
std::optional<std::int8_t> Unbiased(std::uint8_t byte) {
    if (byte > 240) {
        return std::nullopt;
    }
    return static_cast<std::int8_t>(byte - 120);
}

ChartKey KeyAt(Bytes record, std::size_t offset) {
    ChartKey key{};
    CopyBytes(record, offset, key, 0, kChartKeySize);
    return key;
}

// The map's record number is the code and its value the record in the index. Codes with value 0,
// or with a value past the end of the index, are left out, so the codes in the result may have
// gaps.
std::vector<Person> ReadPeople(const RawFile& index, const RawFile& map) {
    Require(index);
    Require(map);
    std::vector<Person> people;
    for (std::size_t code = 1; code < map.records(); ++code) {
        const std::uint16_t value = LittleEndian16(map.RecordAt(code), 0);
        const Bytes record = index.RecordAt(value);
        if (value != 0 && !record.empty()) {
            people.push_back(
                Person{static_cast<std::uint16_t>(code),
                       DecodeName(record.first(kPersonPackedNameBytes), kPersonNameCodes)});
        }
    }
    return people;
}

// Where the races and entries of the Source came from, in the same order as source.races. With
// races of 8 and 6 entries entryBase is 0, 8, and the third entry of the second race is
// entryRecords[8 + 2].
struct Walk {
    std::vector<std::uint32_t> raceRecord;  // per race
    std::vector<Bytes> entryRecords;        // per entry, flat in race order
    std::vector<std::size_t> entryBase;     // per race
};

// Finds the races by their lengths and not through CHART.MAP, so that races missing from the map
// are read too. A race at record 1 with 8 entries has them in 2 to 9 and its closing record in 10;
// the next race starts at 11.
Walk WalkCharts(const RawFile& charts, Source& source) {
    Walk walk;
    std::uint64_t r = 1;
    while (r < charts.records()) {
        const Bytes raceRecord = charts.RecordAt(r);
        const std::size_t n = Byte(raceRecord, kEntryCountOffset);
        // Ends the reading, because the entries and closing record read below would not all be
        // there.
        if (r + n + 1 >= charts.records()) {
            throw UnreadableError("CHART.IDX record " + std::to_string(r) + ": the race's " +
                                  std::to_string(n) +
                                  " entries and closing record run past the end of the file");
        }
        Race race;
        race.day = KeyDay(raceRecord);
        race.track = static_cast<std::uint8_t>(KeyTrack(raceRecord));
        race.race = static_cast<std::uint8_t>(KeyRace(raceRecord));
        race.distance = Distance(raceRecord);
        const std::uint8_t course = Byte(raceRecord, kCourseOffset);
        race.surface = static_cast<std::uint8_t>(SurfaceCode(course));
        race.condition = static_cast<std::uint8_t>(ConditionIndex(course));
        race.star = StarFlag(course);
        for (std::size_t v = 0; v < 3; ++v) {
            race.values[v] = Unbiased(Byte(raceRecord, kRaceValue1Offset + v));
        }
        const Bytes closing = charts.RecordAt(r + n + 1);
        race.classByte = Byte(closing, kClassByteOffset);
        race.classAmount =
            static_cast<std::uint16_t>(ClassAmount(LittleEndian16(closing, kClassAmountOffset)));
        // ReadSource sets this later, when a map record leads to the race.
        race.inMap = false;
        walk.raceRecord.push_back(static_cast<std::uint32_t>(r));
        // Taken before the entries are added, so it is the place of the first one.
        walk.entryBase.push_back(walk.entryRecords.size());
        for (std::size_t k = 1; k <= n; ++k) {
            const Bytes entryRecord = charts.RecordAt(r + k);
            Entry entry;
            entry.horse = kNoHorse;
            entry.trainer = LittleEndian16(entryRecord, kTrainerWordOffset);
            entry.jockey = LittleEndian16(entryRecord, kJockeyWordOffset);
            const std::uint8_t margin = Byte(entryRecord, kMarginOffset);
            // The same limit of 240 as in Unbiased, but the margin is stored without a shift.
            // Above it the margin stays unset.
            if (margin <= 240) {
                entry.margin = margin;
            }
            entry.figure = Unbiased(Byte(entryRecord, kRunnerValue4Offset));
            race.entries.push_back(entry);
            walk.entryRecords.push_back(entryRecord);
        }
        source.races.push_back(std::move(race));
        r += n + 2;
    }
    return walk;
}

// Gives every entry a horse: first along the chains, then the entries no chain reaches.
void AttributeEntries(const RawFile& horseIdx, const Walk& walk, Source& source) {
    std::unordered_map<std::uint32_t, std::size_t> raceByKey;
    for (std::size_t i = 0; i < source.races.size(); ++i) {
        const Race& race = source.races[i];
        const ChartKey key = MakeChartKey(race.day, race.track, race.race, 0);
        // Built with entry number 0, as the key of a race; the lookup below leaves the entry
        // number out as well. Of two races with one key the first is found.
        raceByKey.emplace(KeyValue(key, 0), i);
    }
    std::vector<std::uint32_t> lastRaceOf(source.horses.size(), kNoHorse);
    for (std::uint32_t h = 0; h < source.horses.size(); ++h) {
        ChartKey key = KeyAt(horseIdx.RecordAt(h + 1), kLatestKeyOffset);
        // A chain can be no longer than the number of entries; the limit ends a loop.
        for (std::size_t steps = 0; steps <= walk.entryRecords.size(); ++steps) {
            // The regular end of a chain: no race, or no earlier start.
            if (KeyDay(key) == 0 || KeyIsNone(key)) {
                break;
            }
            const auto found = raceByKey.find(RaceKeyValue(key, 0));
            if (found == raceByKey.end()) {
                break;
            }
            Race& race = source.races[found->second];
            const unsigned k = KeyEntry(key);
            // An entry number counts from 1. An entry that another horse has already taken stays
            // with that horse, so the order of the horses decides between two chains that meet.
            if (k < 1 || k > race.entries.size() || race.entries[k - 1].horse != kNoHorse) {
                break;
            }
            // The same horse twice in one race cannot be written back.
            bool again = false;
            for (const Entry& entry : race.entries) {
                again = again || entry.horse == h;
            }
            if (again) {
                break;
            }
            // Claimed before the step to the next key, so that a chain that comes back here finds
            // the entry taken and stops.
            race.entries[k - 1].horse = h;
            key =
                KeyAt(walk.entryRecords[walk.entryBase[found->second] + k - 1], kPreviousKeyOffset);
        }
    }
    // The second pass gives each entry left over the first horse that is not yet in the race.
    // `next` need not go back: the horses before it are already in this race, and the one just
    // given is passed over in the next round.
    for (Race& race : source.races) {
        std::uint32_t next = 0;
        for (Entry& entry : race.entries) {
            if (entry.horse != kNoHorse) {
                continue;
            }
            auto inRace = [&race](std::uint32_t h) {
                return std::any_of(race.entries.begin(), race.entries.end(),
                                   [h](const Entry& e) { return e.horse == h; });
            };
            while (next < source.horses.size() && inRace(next)) {
                ++next;
            }
            // A horse may stand only once in a race, so a race with more entries than there are
            // horses cannot be filled.
            if (next >= source.horses.size()) {
                throw UnreadableError(RaceLabel(race) +
                                      ": more entries than horses to give them to");
            }
            entry.horse = next;
        }
    }
}

void AddOverrides(const RawFile& horseIdx, const Walk& walk, Source& source) {
    const ChainKeys computed = ComputeChainKeys(source);
    for (std::size_t i = 0; i < source.races.size(); ++i) {
        for (std::size_t k = 0; k < source.races[i].entries.size(); ++k) {
            const ChartKey stored =
                KeyAt(walk.entryRecords[walk.entryBase[i] + k], kPreviousKeyOffset);
            if (stored != computed.previous[computed.entryBase[i] + k]) {
                source.races[i].entries[k].previous = KeyOverride{KeyIsNone(stored), stored};
            }
        }
    }
    for (std::size_t h = 0; h < source.horses.size(); ++h) {
        const ChartKey stored = KeyAt(horseIdx.RecordAt(h + 1), kLatestKeyOffset);
        if (stored != computed.latest[h]) {
            source.horses[h].latest = KeyOverride{stored == ChartKey{}, stored};
        }
    }
}

std::string KeyText(const ChartKey& key) {
    if (KeyIsNone(key)) {
        return "none";
    }
    return DateText(KeyDay(key)) + " trk " + std::to_string(KeyTrack(key)) + " race " +
           std::to_string(KeyRace(key)) + " entry " + std::to_string(KeyEntry(key));
}

std::string ValueText(const std::optional<std::int8_t>& value) {
    return value ? std::to_string(*value) : "-";
}

}  // namespace

// The order of the steps matters: the horses must be there before entries are given to them, the
// races before the map can mark them, and both before the overrides are worked out. Throws
// UnreadableError when the set cannot be turned into a Source.
Source ReadSource(const RawDataSet& set) {
    for (const RawFile* file : {&set.chartIdx, &set.chartMap, &set.horseIdx, &set.horseMap}) {
        Require(*file);
    }
    Source source;
    source.jockeys = ReadPeople(set.jockeyIdx, set.jockeyMap);
    source.trainers = ReadPeople(set.trainerIdx, set.trainerMap);

    const Bytes horseHeader = set.horseIdx.RecordAt(0);
    const std::uint64_t horseN1 = LittleEndian32(horseHeader, kHeaderN1Offset);
    // Takes no more horses than the file holds, whatever the header says. Require has made sure of
    // the header, so the subtraction cannot wrap.
    const std::uint64_t horseCount = std::min<std::uint64_t>(
        horseN1 + LittleEndian32(horseHeader, kHeaderN2Offset), set.horseIdx.records() - 1);
    for (std::uint64_t n = 1; n <= horseCount; ++n) {
        const Bytes record = set.horseIdx.RecordAt(n);
        Horse horse;
        horse.name = DecodeName(record.first(kHorsePackedNameBytes), kHorseNameLength);
        // One byte holds two things: the mark bit and the foaling year as an offset from a base
        // year.
        const std::uint8_t born = Byte(record, kHorseByteOffset);
        horse.mark = (born & kHorseMarkBit) != 0;
        horse.foaled = kFoalingYearBase + (born & kFoalingOffsetMask);
        horse.trainer = LittleEndian16(record, kTrainerFieldsOffset);
        // The first N1 records are run 1: with N1 = 100, record 100 is in run 1 and record 101 in
        // run 2.
        horse.run = n <= horseN1 ? 1 : 2;
        source.horses.push_back(std::move(horse));
    }

    const Walk walk = WalkCharts(set.chartIdx, source);
    // The map names races by record number; this leads from there to the place in source.races.
    std::unordered_map<std::uint32_t, std::size_t> raceByRecord;
    for (std::size_t i = 0; i < walk.raceRecord.size(); ++i) {
        raceByRecord.emplace(walk.raceRecord[i], i);
    }
    const Bytes mapHeader = set.chartMap.RecordAt(0);
    const std::uint64_t mapN1 = LittleEndian32(mapHeader, kHeaderN1Offset);
    const std::uint64_t mapCount = std::min<std::uint64_t>(
        mapN1 + LittleEndian32(mapHeader, kHeaderN2Offset), set.chartMap.records() - 1);
    for (std::uint64_t n = 1; n <= mapCount; ++n) {
        const auto found = raceByRecord.find(
            LittleEndian32(set.chartMap.RecordAt(n), kChartMapRecordNumberOffset));
        // A map record that does not lead to the start of a race is passed over. If two lead to
        // one race, the later one decides its run.
        if (found != raceByRecord.end()) {
            source.races[found->second].inMap = true;
            source.races[found->second].run = n <= mapN1 ? 1 : 2;
        }
    }

    AttributeEntries(set.horseIdx, walk, source);
    // Working out the chain keys can refuse the data. The error is given again as a fault of
    // reading the set, since there is no source file to blame.
    try {
        AddOverrides(set.horseIdx, walk, source);
    } catch (const SourceError& error) {
        throw UnreadableError(std::string("the data set cannot be written as a source: ") +
                              error.what());
    }
    return source;
}

// `source` must come from ReadSource on this same `set`, because the raw records are found by
// position. The run counts are printed as the headers state them, so they can be larger than the
// number of horses or races listed below.
void WriteDumpText(const RawDataSet& set, const Source& source, std::ostream& out) {
    const Bytes mapHeader = set.chartMap.RecordAt(0);
    const Bytes horseHeader = set.horseIdx.RecordAt(0);
    out << "CHART.MAP  " << LittleEndian32(mapHeader, kHeaderN1Offset) << " races in run 1, "
        << LittleEndian32(mapHeader, kHeaderN2Offset) << " in run 2\n";
    out << "CHART.IDX  " << source.races.size() << " races in " << set.chartIdx.records() - 1
        << " records\n";
    out << "HORSE.IDX  " << LittleEndian32(horseHeader, kHeaderN1Offset) << " horses in run 1, "
        << LittleEndian32(horseHeader, kHeaderN2Offset) << " in run 2\n";
    // Both counts leave the header out, and the test keeps an unsigned 0 − 1 from wrapping.
    out << "jockey     " << source.jockeys.size() << " named, codes to "
        << (set.jockeyMap.records() > 0 ? set.jockeyMap.records() - 1 : 0) << "\n";
    out << "trainer    " << source.trainers.size() << " named, codes to "
        << (set.trainerMap.records() > 0 ? set.trainerMap.records() - 1 : 0) << "\n";

    out << "\nHorses (HORSE.IDX record, name, foaled, mark, trainer, latest start)\n";
    for (std::size_t h = 0; h < source.horses.size(); ++h) {
        const Horse& horse = source.horses[h];
        char line[160];
        std::snprintf(line, sizeof line, "%7zu  %-24s %4d %c %5u  ", h + 1, horse.name.c_str(),
                      horse.foaled, horse.mark ? '*' : ' ', unsigned{horse.trainer});
        // Read from the raw record, since the Source holds a latest key only where it differs from
        // the computed one.
        const ChartKey latest = KeyAt(set.horseIdx.RecordAt(h + 1), kLatestKeyOffset);
        out << line << (KeyDay(latest) == 0 ? std::string("no race") : KeyText(latest)) << "\n";
    }

    out << "\nRaces (CHART.IDX record, date, track, race, yards, surface, condition, star, class "
           "byte and amount, values, map run)\n";
    // Follows the record numbers along with the races, by the same rule as WalkCharts: each race
    // takes its entries plus two records.
    std::uint64_t record = 1;
    for (const Race& race : source.races) {
        char line[200];
        // The texts made within the call live until it has returned, so their c_str() pointers are
        // good for snprintf. The unsigned{} conversions give the small fields the type that %u
        // expects.
        std::snprintf(line, sizeof line,
                      "%7llu  %s trk %2u race %2u  %5u yd  surf %u cond %u%s  class %3u/%-5u  "
                      "values %s %s %s  %s\n",
                      static_cast<unsigned long long>(record), DateText(race.day).c_str(),
                      unsigned{race.track}, unsigned{race.race}, unsigned{race.distance},
                      unsigned{race.surface}, unsigned{race.condition}, race.star ? " *" : "",
                      unsigned{race.classByte}, unsigned{race.classAmount},
                      ValueText(race.values[0]).c_str(), ValueText(race.values[1]).c_str(),
                      ValueText(race.values[2]).c_str(),
                      race.inMap ? (race.run == 1 ? "run 1" : "run 2") : "not in CHART.MAP");
        out << line;
        for (std::size_t k = 0; k < race.entries.size(); ++k) {
            const Entry& entry = race.entries[k];
            // `k` counts from 0 and the race's own record comes first, hence the 1 added.
            const Bytes entryRecord = set.chartIdx.RecordAt(record + k + 1);
            std::snprintf(line, sizeof line,
                          "         %2zu %-24s trainer %5u jockey %5u margin %3s figure %4s  "
                          "previous ",
                          k + 1, source.horses[entry.horse].name.c_str(), unsigned{entry.trainer},
                          unsigned{entry.jockey},
                          entry.margin ? std::to_string(*entry.margin).c_str() : "-",
                          ValueText(entry.figure).c_str());
            out << line << KeyText(KeyAt(entryRecord, kPreviousKeyOffset)) << "\n";
        }
        record += race.entries.size() + 2;
    }

    // Pointers, so that the two lists are not copied into the pairs.
    for (const auto& [title, people] :
         {std::pair{"Jockeys", &source.jockeys}, std::pair{"Trainers", &source.trainers}}) {
        out << "\n" << title << " (code, name)\n";
        for (const Person& person : *people) {
            out << "  " << person.code << "  " << person.name << "\n";
        }
    }
}

}  // namespace stalvo::datatool
