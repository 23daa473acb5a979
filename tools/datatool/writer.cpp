/*
 * Builds the eight files of a data set from a Source. The source is validated in full, then
 * Compute works out what it leaves implicit: record numbers, the links between a horse's starts,
 * sort orders and run sizes. The writers walk the source by the positions kept in Computed and
 * pass records through one OutFile per file into a staging folder, which is committed once every
 * file is flushed and closed. Computing and writing index arrays by horse and person code
 * unchecked, so they depend on validation having run first. Helpers at the end read source text
 * from a file, a pipe or standard input.
 */
#include "tools/datatool/writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>

#include "common/bytes.h"
#include "common/platform/platform.h"
#include "data/charts.h"
#include "data/horse_record.h"
#include "data/horses.h"
#include "data/names.h"
#include "data/person_record.h"
#include "data/two_run_search.h"
#include "tools/cli/interrupt.h"
#include "tools/cli/messages.h"
#include "tools/datatool/raw_set.h"
#include "tools/datatool/staged_set.h"

namespace stalvo::datatool {

namespace {

namespace fs = std::filesystem;

// Marks an absent margin, figure or race value. Present ones are stored as 0…240, so 255 cannot be
// mistaken for one.
constexpr std::uint8_t kNoByte = 255;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw SourceError(where + ": " + what);
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The first character of `name` the name code cannot store, as "\"5\" at position 7", or "".
std::string BadCharacter(const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Each character is packed alone, so PackName itself decides what is storable and no
        // second alphabet has to be kept in step with it.
        if (PackName(std::string(1, c), 1)) {
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        char shown[16];
        // Only printable ASCII is shown as itself. Anything else appears as its byte value, so a
        // UTF-8 letter is reported by its first byte, "byte 0xC3" for instance, and positions
        // count bytes from 1.
        if (byte >= 0x20 && byte < 0x7F) {
            std::snprintf(shown, sizeof shown, "\"%c\"", c);
        } else {
            std::snprintf(shown, sizeof shown, "byte 0x%02X", byte);
        }
        return std::string(shown) + " at position " + std::to_string(i + 1);
    }
    return "";
}

// WriteHorses and WritePeople dereference the result of PackName without testing it, so every name
// must have passed here with the same limit that they pack with.
void CheckName(const std::string& name, std::size_t codes, const std::string& where) {
    if (name.empty()) {
        Fail(where, "the name is empty");
    }
    if (name.size() > codes) {
        Fail(where, "the name has " + std::to_string(name.size()) +
                        " characters, its field holds " + std::to_string(codes));
    }
    const std::string bad = BadCharacter(name);
    if (!bad.empty()) {
        Fail(where, "the name holds " + bad +
                        ", which the name code cannot store (it stores capitals, blank, "
                        "apostrophe, hyphen, full stop and @)");
    }
}

void ValidatePeople(const std::vector<Person>& people, const char* kind, std::uint16_t maxCode) {
    std::vector<bool> seen(std::size_t{maxCode} + 1, false);
    for (const Person& person : people) {
        const std::string where = std::string(kind) + " " + std::to_string(person.code);
        // The range test has to come before the lookup in `seen`, which has exactly maxCode + 1
        // slots.
        if (person.code == 0 || person.code > maxCode) {
            Fail(where, "the code is outside 1…" + std::to_string(maxCode));
        }
        if (seen[person.code]) {
            Fail(where, "the code is listed twice");
        }
        seen[person.code] = true;
        CheckName(person.name, kPersonNameCodes, where + " " + Quoted(person.name));
    }
}

// A horse's name as HORSE.IDX sorts it: its first 24 characters, filled with blanks; compared
// byte by byte as unsigned values, as std::string compares.
using FittedName = std::array<char, kHorseNameLength>;

// Blank filling makes trailing blanks insignificant: "ANNA" and "ANNA " give the same fitted name.
// ValidateHorses and OrderHorses both use this form, so what counts as a duplicate agrees with
// what sorts as equal.
FittedName FitHorseName(const std::string& name) {
    FittedName fitted;
    fitted.fill(' ');
    std::memcpy(fitted.data(), name.data(), std::min(name.size(), fitted.size()));
    return fitted;
}

bool NameBefore(const FittedName& a, const FittedName& b) {
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

void ValidateHorses(const std::vector<Horse>& horses) {
    if (horses.size() > kMaxIndexedRecords) {
        Fail("horses",
             std::to_string(horses.size()) + " horses; the horse search reaches at most 524,287");
    }
    std::vector<FittedName> names;
    names.reserve(horses.size());
    for (const Horse& horse : horses) {
        const std::string where = "horse " + Quoted(horse.name);
        CheckName(horse.name, kHorseNameLength, where);
        if (horse.foaled < kFirstFoaled || horse.foaled > kLastFoaled) {
            Fail(where, "foaled " + std::to_string(horse.foaled) + " is outside 1980…2107");
        }
        if (horse.trainer > kMaxTrainerCode) {
            Fail(where, "trainer " + std::to_string(horse.trainer) + " is outside 0…32767");
        }
        if (horse.run != 1 && horse.run != 2) {
            Fail(where, "run must be 1 or 2");
        }
        names.push_back(FitHorseName(horse.name));
    }
    // Sorting brings equal fitted names side by side, so one pass over neighbours finds a
    // duplicate. The run is not part of the comparison: a name may not occur once in run 1 and
    // again in run 2.
    std::sort(names.begin(), names.end(), NameBefore);
    const auto twice = std::adjacent_find(names.begin(), names.end());
    if (twice != names.end()) {
        Fail("horse " + Quoted(std::string(twice->begin(), twice->end())), "is listed twice");
    }
}

// The limits keep Biased within 0…240. An int8_t can also hold -128…-121 and 121…127, which would
// give a wrapped byte or one above 240.
void ValidateValue(const std::optional<std::int8_t>& value, const std::string& where) {
    if (value && (*value < -120 || *value > 120)) {
        Fail(where, std::to_string(*value) + " is outside -120…120");
    }
}

// `seenIn` has one slot per horse and is shared by all races of a validation. It holds the number
// of the last race in which the horse was met, so it needs no clearing between races. `raceNumber`
// must be different for each race and never 0, the value of a horse not met yet.
void ValidateRace(const Race& race, std::size_t horseCount, std::vector<std::uint32_t>& seenIn,
                  std::uint32_t raceNumber) {
    const std::string where = RaceLabel(race);
    if (race.track > 63) {
        Fail(where, "the track number is above 63");
    }
    if (race.race > 31) {
        Fail(where, "the race number is above 31");
    }
    if (race.day == 0) {
        Fail(where, "1973-11-28 is day 0, which the horse file takes for no race");
    }
    if (race.day == 0xFFFF) {
        Fail(where, "2153-05-03 is day 65,535, which marks no race in a link");
    }
    if (race.surface > 3 || race.condition > 7) {
        Fail(where, "surface must be 0…3 and condition 0…7");
    }
    if (race.classAmount > 16383) {
        Fail(where, "class_amount " + std::to_string(race.classAmount) + " is above 16,383");
    }
    for (std::size_t v = 0; v < 3; ++v) {
        ValidateValue(race.values[v], where + ", race value " + std::to_string(v + 1));
    }
    if (race.run != 1 && race.run != 2) {
        Fail(where, "run must be 1 or 2");
    }
    if (race.entries.size() > kMaxEntries) {
        Fail(where, std::to_string(race.entries.size()) + " entries, at most 31 fit a race");
    }
    for (std::size_t k = 0; k < race.entries.size(); ++k) {
        const Entry& entry = race.entries[k];
        const std::string at = where + ", entry " + std::to_string(k + 1);
        // This must precede the use of `seenIn`, which has only `horseCount` slots. LinkStarts
        // later relies on the same check when it indexes by horse.
        if (entry.horse >= horseCount) {
            Fail(at, "unknown horse");
        }
        if (seenIn[entry.horse] == raceNumber) {
            Fail(at, "the horse runs twice in this race");
        }
        seenIn[entry.horse] = raceNumber;
        if (entry.trainer > kMaxTrainerCode) {
            Fail(at, "trainer " + std::to_string(entry.trainer) + " is outside 0…32767");
        }
        if (entry.jockey > kMaxJockeyCode) {
            Fail(at, "jockey " + std::to_string(entry.jockey) + " is outside 0…16383");
        }
        if (entry.margin && *entry.margin > 240) {
            Fail(at, "margin " + std::to_string(*entry.margin) + " is above 240");
        }
        ValidateValue(entry.figure, at + ", figure");
    }
}

// The last argument is the entry number. 0 names the race itself, while its entries are numbered
// from 1 in finishing order.
ChartKey RaceKey(const Race& race) {
    return MakeChartKey(race.day, race.track, race.race, 0);
}

std::string KeyLabel(const ChartKey& key) {
    return "race " + DateText(KeyDay(key)) + " track " + std::to_string(KeyTrack(key)) + " race " +
           std::to_string(KeyRace(key));
}

// Counts what the files of one build have written, for the progress line and the summary.
struct WriteMeter {
    // All OutFiles of a build hold a reference to one meter, so `written` is the running total
    // over the eight files and must outlive them.
    cli::Progress& progress;
    std::uint64_t written = 0;
};

// One file of the new set, written into the staging folder.
class OutFile {
  public:
    OutFile(const fs::path& path, WriteMeter& meter) : path_(path), meter_(meter) {
        file_ = std::fopen(path_.string().c_str(), "wb");
        if (file_ == nullptr) {
            throw std::runtime_error(
                cli::ItemFault(path_.string(),
                               "cannot be created: " + cli::SystemWords(cli::LastSystemError())) +
                "; the old files were kept");
        }
        buffer_.reserve(kFlushSize);
    }
    // Still open here means Finish was not reached, as when an exception unwinds the build. The
    // handle is closed, and bytes left in `buffer_` are dropped because the staged file is not
    // going to be used.
    ~OutFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;

    void Write(Bytes bytes) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        if (buffer_.size() >= kFlushSize) {
            Flush();
        }
    }

    // Writes the rest, puts the file on the disk and closes it; a failure here is a failed write.
    void Finish() {
        Flush();
        // fflush hands the C library's buffer to the system before SyncToDisk asks for it to reach
        // the disk. The file is closed even if either fails, and `file_` is cleared before the
        // throw so that the destructor does not close it a second time.
        const bool synced = std::fflush(file_) == 0 && platform::SyncToDisk(file_);
        const int closed = std::fclose(file_);
        file_ = nullptr;
        if (!synced || closed != 0) {
            Failed();
        }
    }

  private:
    static constexpr std::size_t kFlushSize = 1 << 20;

    // Bytes are counted only after fwrite has taken all of them; a short count is a failure.
    // Progress gets the total of all files, not of this one.
    void Flush() {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            Failed();
        }
        meter_.written += buffer_.size();
        meter_.progress.Advance(meter_.written);
        buffer_.clear();
    }

    [[noreturn]] void Failed() const {
        // The staging folder goes with the error, so the old set stands as it was.
        throw std::runtime_error(
            cli::ItemFault(path_.string(),
                           "cannot be written: " + cli::SystemWords(cli::LastSystemError())) +
            "; the old files were kept");
    }

    fs::path path_;
    WriteMeter& meter_;
    std::FILE* file_ = nullptr;
    std::vector<std::uint8_t> buffer_;
};

// Shifts a signed value into an unsigned byte: -120 becomes 0, 0 becomes 120 and 120 becomes 240.
// An absent value becomes 255.
std::uint8_t Biased(const std::optional<std::int8_t>& value) {
    return value ? static_cast<std::uint8_t>(*value + 120) : kNoByte;
}

void PutKey(MutableBytes record, std::size_t offset, const ChartKey& key) {
    CopyBytes(key, 0, record, offset, kChartKeySize);
}

// The caller supplies the filler because the two fields mark "no start" differently: 0xFF for a
// previous start, 0 for a latest one. When `none` is set, the key held in the override is ignored.
ChartKey OverrideKey(const KeyOverride& key, std::uint8_t noneByte) {
    if (key.none) {
        ChartKey none;
        none.fill(noneByte);
        return none;
    }
    return key.key;
}

// Everything derived from a source, held by position rather than by copy: `raceRecord` and
// `entryBase` run parallel to the source's races and `latestKeys` to its horses, whatever order
// the files use. The two order arrays hold such positions.
struct Computed {
    std::vector<std::uint32_t> raceRecord;  // CHART.IDX number of each race's race record
    std::vector<std::size_t> entryBase;     // first slot of each race in previousKeys
    std::vector<ChartKey> previousKeys;     // one per entry, before overrides
    std::vector<ChartKey> latestKeys;       // one per horse, before overrides
    std::vector<std::uint32_t> horseOrder;  // HORSE.IDX order
    std::vector<std::uint32_t> mapOrder;    // CHART.MAP order (races in the map only)
    // Sizes of run 1 in HORSE.IDX and CHART.MAP. Run 2 is whatever remains, and both sizes go into
    // the header of their file.
    std::uint32_t horseN1 = 0;
    std::uint32_t mapN1 = 0;
};

// CHART.IDX record numbers from record 1, in source order, and each race's first entry slot.
void NumberRaces(const Source& source, Computed& c) {
    const std::size_t raceCount = source.races.size();
    c.raceRecord.resize(raceCount);
    c.entryBase.resize(raceCount);
    // Record 0 is the file header. The counter has 64 bits so that it cannot wrap before the limit
    // test below sees it.
    std::uint64_t record = 1;
    std::size_t slots = 0;
    for (std::size_t i = 0; i < raceCount; ++i) {
        const Race& race = source.races[i];
        if (record > kMaxRaceRecord) {
            Fail(RaceLabel(race), "its race record would be CHART.IDX record " +
                                      std::to_string(record) +
                                      ", past the last the key file can name (4,194,303)");
        }
        c.raceRecord[i] = static_cast<std::uint32_t>(record);
        c.entryBase[i] = slots;
        // A race takes one race record, one record per entry and one class record. With races of 5
        // and 8 entries, the first race record is 1, the second 1 + 5 + 2 = 8 and a third would be
        // 18, while their entry slots start at 0, 5 and 13. WriteCharts must write in this same
        // order and number, or CHART.MAP would point to the wrong records.
        record += race.entries.size() + 2;
        slots += race.entries.size();
    }
}

// The races in key order (date, track, race); two races with one key are refused.
std::vector<std::uint32_t> RacesByKey(const Source& source) {
    const std::size_t raceCount = source.races.size();
    std::vector<std::uint32_t> byKey(raceCount);
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::vector<ChartKey> keys(raceCount);
    for (std::size_t i = 0; i < raceCount; ++i) {
        keys[i] = RaceKey(source.races[i]);
    }
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    // Equal keys are neighbours after the sort. They have to be refused because LinkStarts would
    // otherwise link starts through a key that names two races.
    for (std::size_t i = 1; i < raceCount; ++i) {
        if (keys[byKey[i]] == keys[byKey[i - 1]]) {
            Fail(KeyLabel(keys[byKey[i]]), "two races have this date, track and race number");
        }
    }
    return byKey;
}

// Each entry's previous start and each horse's latest, walking the races in key order.
void LinkStarts(const Source& source, const std::vector<std::uint32_t>& byKey, Computed& c) {
    ChartKey none;
    none.fill(0xFF);
    // The last race's first slot plus its entry count is the number of entries in the whole
    // source. Each slot begins as "no start", which stays in place for a horse's first race.
    c.previousKeys.assign(
        c.entryBase.empty() ? 0 : c.entryBase.back() + source.races.back().entries.size(), none);
    c.latestKeys.assign(source.horses.size(), ChartKey{});
    std::vector<bool> started(source.horses.size(), false);
    // The source may list races in any order, so the walk follows `byKey` to meet each horse's
    // starts from the earliest to the latest. Races left out of CHART.MAP are linked as well.
    for (const std::uint32_t i : byKey) {
        const Race& race = source.races[i];
        for (std::size_t k = 0; k < race.entries.size(); ++k) {
            const std::uint32_t horse = race.entries[k].horse;
            // The latest key is read before it is overwritten below. A horse second in race A and
            // fourth in the later race B gets A's key with entry 2 as its previous start in B, and
            // ends with B's key with entry 4 as its latest. Without `started`, a first start would
            // receive the all-zero latest key in place of the 0xFF marker.
            if (started[horse]) {
                c.previousKeys[c.entryBase[i] + k] = c.latestKeys[horse];
            }
            c.latestKeys[horse] =
                MakeChartKey(race.day, race.track, race.race, static_cast<unsigned>(k + 1));
            started[horse] = true;
        }
    }
}

// HORSE.IDX: run 1, then run 2, each by name.
void OrderHorses(const Source& source, Computed& c) {
    // Sorted as one array of run, name and horse: no string is allocated or followed.
    struct Place {
        int run;
        FittedName name;
        std::uint32_t horse;
    };
    std::vector<Place> places(source.horses.size());
    for (std::size_t h = 0; h < source.horses.size(); ++h) {
        places[h] = {source.horses[h].run, FitHorseName(source.horses[h].name),
                     static_cast<std::uint32_t>(h)};
    }
    // Validated names are unique once fitted, so no two places compare equal and the result does
    // not depend on the sort being stable.
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.run != b.run ? a.run < b.run : NameBefore(a.name, b.name);
    });
    c.horseOrder.resize(source.horses.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        c.horseOrder[i] = places[i].horse;
    }
    c.horseN1 = static_cast<std::uint32_t>(
        std::count_if(source.horses.begin(), source.horses.end(),
                      [](const Horse& horse) { return horse.run == 1; }));
}

// CHART.MAP: the races in the map, run 1, then run 2, each in key order.
void OrderMap(const Source& source, const std::vector<std::uint32_t>& byKey, Computed& c) {
    // `byKey` is already sorted, so picking one run at a time leaves each run in key order. The
    // size reached after the first pass is the length of run 1.
    for (const int run : {1, 2}) {
        for (const std::uint32_t i : byKey) {
            if (source.races[i].inMap && source.races[i].run == run) {
                c.mapOrder.push_back(i);
            }
        }
        if (run == 1) {
            c.mapN1 = static_cast<std::uint32_t>(c.mapOrder.size());
        }
    }
    if (c.mapOrder.size() > kMaxIndexedRecords) {
        Fail("races", std::to_string(c.mapOrder.size()) +
                          " races in CHART.MAP; the race search reaches at most 524,287");
    }
}

// NumberRaces must come before LinkStarts, which finds its slots through `entryBase`. The key
// order is made once and shared by LinkStarts and OrderMap. The source has to be validated
// already, as horse positions are used as indexes here.
Computed Compute(const Source& source) {
    Computed c;
    NumberRaces(source, c);
    const std::vector<std::uint32_t> byKey = RacesByKey(source);
    LinkStarts(source, byKey, c);
    OrderHorses(source, c);
    OrderMap(source, byKey, c);
    return c;
}

void WriteCharts(const Source& source, const Computed& c, OutFile& index, OutFile& map) {
    ChartRecord record{};
    index.Write(record);  // header
    for (std::size_t i = 0; i < source.races.size(); ++i) {
        const Race& race = source.races[i];
        record.fill(0);
        PutKey(record, 0, RaceKey(race));
        PutLittleEndian16(record, kDistanceOffset, race.distance);
        // Surface takes bits 0 and 1, condition bits 2 to 4 and the star bit 5. Surface 1,
        // condition 3 and a star give 1 + 12 + 32 = 45.
        PutByte(record, kCourseOffset,
                static_cast<std::uint8_t>((race.surface & 3u) | ((race.condition & 7u) << 2) |
                                          (race.star ? 0x20u : 0u)));
        PutByte(record, kEntryCountOffset, static_cast<std::uint8_t>(race.entries.size()));
        for (std::size_t v = 0; v < 3; ++v) {
            PutByte(record, kRaceValue1Offset + v, Biased(race.values[v]));
        }
        index.Write(record);
        for (std::size_t k = 0; k < race.entries.size(); ++k) {
            const Entry& entry = race.entries[k];
            record.fill(0);
            PutKey(record, 0,
                   MakeChartKey(race.day, race.track, race.race, static_cast<unsigned>(k + 1)));
            // An override replaces only the stored field. The computed key stays as it is in
            // Computed, so overriding one entry does not alter the links of others.
            PutKey(record, kPreviousKeyOffset,
                   entry.previous ? OverrideKey(*entry.previous, 0xFF)
                                  : c.previousKeys[c.entryBase[i] + k]);
            PutLittleEndian16(record, kTrainerWordOffset, entry.trainer);
            PutLittleEndian16(record, kJockeyWordOffset, entry.jockey);
            PutByte(record, kMarginOffset, entry.margin ? *entry.margin : kNoByte);
            PutByte(record, kRunnerValue4Offset, Biased(entry.figure));
            index.Write(record);
        }
        // The class record closes the race and is the second of the two records that NumberRaces
        // adds to the entry count. Clearing it first keeps the last entry's key and codes out of
        // it.
        record.fill(0);
        PutByte(record, kClassByteOffset, race.classByte);
        // The amount occupies the upper 14 bits: 2,500 is stored as 10,000, and the largest
        // permitted, 16,383, as 65,532, which still fits the 16-bit field.
        PutLittleEndian16(record, kClassAmountOffset,
                          static_cast<std::uint16_t>(race.classAmount << 2));
        index.Write(record);
    }

    Record<kChartMapRecordSize> entry{};
    PutLittleEndian32(entry, kHeaderN1Offset, c.mapN1);
    PutLittleEndian32(entry, kHeaderN2Offset,
                      static_cast<std::uint32_t>(c.mapOrder.size()) - c.mapN1);
    map.Write(entry);
    for (const std::uint32_t i : c.mapOrder) {
        PutKey(entry, 0, RaceKey(source.races[i]));
        PutLittleEndian32(entry, kChartMapRecordNumberOffset, c.raceRecord[i]);
        map.Write(entry);
    }
}

void WriteHorses(const Source& source, const Computed& c, OutFile& index, OutFile& map) {
    HorseRecord record{};
    PutLittleEndian32(record, kHeaderN1Offset, c.horseN1);
    PutLittleEndian32(record, kHeaderN2Offset,
                      static_cast<std::uint32_t>(source.horses.size()) - c.horseN1);
    index.Write(record);
    // `h` is the horse's position in the source, not its place in the file, and that is also how
    // `latestKeys` is indexed.
    for (const std::uint32_t h : c.horseOrder) {
        const Horse& horse = source.horses[h];
        record.fill(0);
        const auto packed = PackName(horse.name, kHorseNameLength);
        std::copy(packed->begin(), packed->end(), record.begin());
        // A horse that never started has an all-zero computed key, the same bytes that an override
        // of "no start" gives.
        PutKey(record, kLatestKeyOffset,
               horse.latest ? OverrideKey(*horse.latest, 0) : c.latestKeys[h]);
        PutLittleEndian16(record, kTrainerFieldsOffset, horse.trainer);
        // The foaling year is stored as its distance from 1980, at most 127, so 2015 becomes 35.
        // The mark shares the byte with it.
        PutByte(record, kHorseByteOffset,
                static_cast<std::uint8_t>((horse.mark ? kHorseMarkBit : 0) |
                                          (horse.foaled - kFoalingYearBase)));
        index.Write(record);
    }
    const Record<kHorseMapRecordSize> header{};
    map.Write(header);
}

// Index records follow the codes in ascending order without gaps, and the map leads from a code to
// its record. With codes 3, 7 and 9, the records are 1, 2 and 3, map slot 7 holds 2, and slot 4
// holds 0 because nobody is named there. `mapSize` must exceed every code in `people`.
void WritePeople(const std::vector<Person>& people, std::size_t mapSize, OutFile& index,
                 OutFile& map) {
    std::vector<const Person*> byCode;
    for (const Person& person : people) {
        byCode.push_back(&person);
    }
    std::sort(byCode.begin(), byCode.end(),
              [](const Person* a, const Person* b) { return a->code < b->code; });
    std::vector<std::uint16_t> mapValues(mapSize, 0);
    PersonRecord record{};
    index.Write(record);
    std::uint16_t n = 0;
    for (const Person* person : byCode) {
        record.fill(0);
        const auto packed = PackName(person->name, kPersonNameCodes);
        std::copy(packed->begin(), packed->end(), record.begin());
        index.Write(record);
        // Incremented before it is stored: record 0 is the header, so the first person is record 1
        // and 0 stays free to mean a code without a name.
        mapValues[person->code] = ++n;
    }
    for (const std::uint16_t value : mapValues) {
        Record<kPersonMapRecordSize> entry{};
        PutLittleEndian16(entry, 0, value);
        map.Write(entry);
    }
}

// Record count of a jockey or trainer map: codes 0 … the highest code named or used.
template <typename CodeOf>
std::size_t MapSize(const Source& source, const std::vector<Person>& people, CodeOf codeOf,
                    bool horsesToo) {
    // Codes that races or horses use without a name count too, so each has a map slot, holding 0.
    // If the highest named trainer is 12 and an entry has trainer 40, the map gets 41 records.
    // With no codes at all it still has one.
    std::size_t highest = 0;
    for (const Person& person : people) {
        highest = std::max<std::size_t>(highest, person.code);
    }
    for (const Race& race : source.races) {
        for (const Entry& entry : race.entries) {
            highest = std::max<std::size_t>(highest, codeOf(entry));
        }
    }
    if (horsesToo) {
        for (const Horse& horse : source.horses) {
            highest = std::max<std::size_t>(highest, horse.trainer);
        }
    }
    return highest + 1;
}

struct FileSizes {
    std::size_t jockeyMap = 0;   // records of jockey.MAP
    std::size_t trainerMap = 0;  // records of trainer.MAP
    std::uint64_t total = 0;     // bytes of all eight files
};

FileSizes SizesOf(const Source& source, const Computed& c) {
    FileSizes sizes;
    sizes.jockeyMap = MapSize(
        source, source.jockeys, [](const Entry& e) { return e.jockey; }, false);
    sizes.trainerMap = MapSize(
        source, source.trainers, [](const Entry& e) { return e.trainer; }, true);
    // `previousKeys` has one element per entry, so its size is the entry count. The header and two
    // further records per race complete the sum.
    const std::uint64_t chartRecords = 1 + c.previousKeys.size() + 2 * source.races.size();
    // Every "1 +" is a header record. This sum has to change along with the writers, or the
    // progress total would no longer match the bytes they write.
    sizes.total = chartRecords * kChartRecordSize + (1 + c.mapOrder.size()) * kChartMapRecordSize +
                  (1 + source.horses.size()) * kHorseRecordSize + kHorseMapRecordSize +
                  (1 + source.jockeys.size() + 1 + source.trainers.size()) * kPersonRecordSize +
                  (sizes.jockeyMap + sizes.trainerMap) * kPersonMapRecordSize;
    return sizes;
}

}  // namespace

void ValidateSource(const Source& source) {
    ValidatePeople(source.jockeys, "jockey", kMaxJockeyCode);
    ValidatePeople(source.trainers, "trainer", kMaxTrainerCode);
    ValidateHorses(source.horses);
    // Zero means that a horse has not been met, which is why races are numbered from 1 in the loop
    // below.
    std::vector<std::uint32_t> seenIn(source.horses.size(), 0);
    for (std::size_t i = 0; i < source.races.size(); ++i) {
        ValidateRace(source.races[i], source.horses.size(), seenIn,
                     static_cast<std::uint32_t>(i + 1));
    }
}

WriteSummary WriteDataSet(const Source& source, const std::string& dataDir) {
    cli::Progress silent;
    return WriteDataSet(source, dataDir, silent);
}

WriteSummary WriteDataSet(const Source& source, const std::string& dataDir,
                          cli::Progress& progress) {
    progress.Phase("checking the source", 0);
    ValidateSource(source);
    const Computed computed = Compute(source);
    const FileSizes sizes = SizesOf(source, computed);

    // Made only after the source has been checked and its keys computed, so a refused source
    // leaves the data folder untouched.
    StagedSet staged(dataDir);
    progress.Phase("writing", sizes.total);
    WriteMeter meter{progress};
    {
        // Declared after `staged` and in a scope of its own, so that the files are closed before
        // the staging folder is removed if writing fails. Under Windows an open file could not be
        // deleted.
        std::vector<std::unique_ptr<OutFile>> files;
        for (const std::string& name : DataFileNames()) {
            files.push_back(std::make_unique<OutFile>(staged.Staged(name), meter));
        }
        // The numbers follow the order of DataFileNames: each kind's index, then its map.
        // Reordering that list would send records to the wrong files.
        WriteCharts(source, computed, *files[0], *files[1]);
        WriteHorses(source, computed, *files[2], *files[3]);
        WritePeople(source.jockeys, sizes.jockeyMap, *files[4], *files[5]);
        WritePeople(source.trainers, sizes.trainerMap, *files[6], *files[7]);
        // All eight are flushed, synced and closed before the commit starts, so a full disk or
        // failed write shows up while the old set is still in place.
        for (const auto& file : files) {
            file->Finish();
        }
    }
    progress.Phase("moving the files into place", 0);
    staged.Commit();
    progress.Clear();
    return WriteSummary{DataFileNames().size(), meter.written};
}

// Gives the links before overrides: the previous start of entry k in race i is
// `previousKeys[entryBase[i] + k]`. It does not validate, so the source must already satisfy
// ValidateSource.
ChainKeys ComputeChainKeys(const Source& source) {
    Computed computed = Compute(source);
    return ChainKeys{std::move(computed.entryBase), std::move(computed.previousKeys),
                     std::move(computed.latestKeys)};
}

void BuildDataSet(const std::string& jsonText, const std::string& dataDir) {
    WriteDataSet(ParseSource(jsonText), dataDir);
}

void BuildDataSetFromFile(const std::string& jsonPath, const std::string& dataDir) {
    BuildDataSet(ReadTextFile(jsonPath), dataDir);
}

std::string ReadTextFile(const std::string& path) {
    return ReadWholeText(path);
}

namespace {

// Reads `stream` to its end; `name` is how a failure names it.
std::string ReadStream(std::FILE* stream, const std::string& name) {
    std::string text;
    char chunk[1 << 16];
    while (true) {
        cli::ThrowIfInterrupted();
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, stream);
        text.append(chunk, got);
        // fread returns less than a full chunk only at the end or on an error, and ferror tells
        // the two apart. If the text ends exactly on a chunk boundary, one more read returns 0 and
        // ends the loop.
        if (got < sizeof chunk) {
            if (std::ferror(stream) != 0) {
                throw UnreadableError(
                    cli::ItemFault(name, cli::SystemWords(cli::LastSystemError())));
            }
            return text;
        }
    }
}

}  // namespace

bool SourceIsPipe(const std::string& path) {
    std::error_code error;
    // status follows symbolic links, so a link to a named pipe counts as a pipe. With the error
    // argument, a path that cannot be examined gives false here instead of an exception.
    return path == kStandardInput ||
           std::filesystem::status(path, error).type() == std::filesystem::file_type::fifo;
}

std::string ReadSourceText(const std::string& path) {
    if (path == kStandardInput) {
        return ReadStream(stdin, std::string(kStandardInputName));
    }
    if (!SourceIsPipe(path)) {
        return ReadTextFile(path);
    }
    std::FILE* pipe = std::fopen(path.c_str(), "rb");
    if (pipe == nullptr) {
        throw UnreadableError(cli::FileFault(path, cli::LastSystemError()));
    }
    // Closes the pipe when ReadStream throws as well, be it for an interrupt or a read error.
    // Standard input, handled above, is left open.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closing(pipe, &std::fclose);
    return ReadStream(pipe, cli::PathText(path));
}

}  // namespace stalvo::datatool
