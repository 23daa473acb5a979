/*
 * Checks a loaded data set for records that contradict each other and reports each contradiction
 * as a Fault, then prints the faults and a summary line. The files are first checked one by one
 * for presence and size; then CHART.MAP is read into a table of race keys, which the checks of
 * races, previous starts and horses look up. A check that depends on a missing or empty file is
 * skipped, as that file has its own fault already. Faults are collected rather than thrown, so one
 * run shows them together; exceptions are left for a failed load or an interruption.
 */
#include "tools/datatool/check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "common/error_message.h"
#include "data/chart_record.h"
#include "data/charts.h"
#include "data/horse_record.h"
#include "data/two_run_search.h"
#include "tools/cli/interrupt.h"
#include "tools/cli/messages.h"
#include "tools/datatool/source.h"

namespace stalvo::datatool {

namespace {

// Holds the set by reference, so the set must outlive the checker.
class Checker {
  public:
    explicit Checker(const RawDataSet& set) : set_(set) {}

    std::vector<Fault> Run() {
        for (const RawFile* file :
             {&set_.chartMap, &set_.chartIdx, &set_.horseIdx, &set_.horseMap, &set_.trainerIdx,
              &set_.trainerMap, &set_.jockeyIdx, &set_.jockeyMap}) {
            CheckContainer(*file);
        }
        // Must come before CheckHorses, which looks up each latest start in the mapKeys_ table
        // filled here.
        CheckChartMap();
        CheckHorses();
        CheckPeople(set_.trainerMap, set_.trainerIdx);
        CheckPeople(set_.jockeyMap, set_.jockeyIdx);
        // The list is moved out, so a checker serves for a single run.
        return std::move(faults_);
    }

  private:
    void Add(const RawFile& file, std::int64_t record, std::string message) {
        faults_.push_back(Fault{file.name, record, std::move(message)});
    }

    // True when at least the header record can be read. The checks ask this before they touch
    // record 0 or measure a number against the file's length.
    static bool Usable(const RawFile& file) { return file.present && file.records() > 0; }

    void CheckContainer(const RawFile& file) {
        if (!file.present) {
            // Record -1 stands for the file as a whole; FaultText then leaves the record number
            // out.
            Add(file, -1, "the file is missing");
            return;
        }
        if (file.records() == 0) {
            Add(file, -1,
                "the file holds no header record (" + std::to_string(file.bytes.size()) +
                    " bytes; a record is " + std::to_string(file.recordSize) + ")");
            return;
        }
        if (file.bytes.size() % file.recordSize != 0) {
            // Records count from 0, so the number of whole records is also the number of the
            // partial one after them.
            Add(file, static_cast<std::int64_t>(file.records()),
                "the file ends in a partial record of " +
                    std::to_string(file.bytes.size() % file.recordSize) + " bytes");
        }
    }

    static std::string KeyText(Bytes record, std::size_t offset) {
        return "race " + DateText(KeyDay(record, offset)) + " track " +
               std::to_string(KeyTrack(record, offset)) + " race " +
               std::to_string(KeyRace(record, offset)) + " entry " +
               std::to_string(KeyEntry(record, offset));
    }

    // The header counts of a two-run index; the faults of counts that overrun the file or the
    // search's reach. Gives the number of records that can be looked at.
    std::uint64_t RunCounts(const RawFile& file, std::uint64_t& n1) {
        const Bytes header = file.RecordAt(0);
        n1 = LittleEndian32(header, kHeaderN1Offset);
        const std::uint64_t n2 = LittleEndian32(header, kHeaderN2Offset);
        // Record 0 is the header and is not counted by N1 and N2.
        const std::uint64_t held = file.records() - 1;
        if (n1 + n2 > held) {
            Add(file, 0,
                "the counts N1 = " + std::to_string(n1) + " and N2 = " + std::to_string(n2) +
                    " name " + std::to_string(n1 + n2) + " records; the file holds " +
                    std::to_string(held));
        }
        // Counts too large are cut to what the file holds, so later loops stay inside it. With N1
        // = 900, N2 = 200 and 1,000 records held, 1,000 are looked at. The 64-bit sum of two
        // 32-bit counts cannot overflow.
        const std::uint64_t usable = std::min(n1 + n2, held);
        if (usable > kMaxIndexedRecords) {
            Add(file, static_cast<std::int64_t>(kMaxIndexedRecords + 1),
                "records " + std::to_string(kMaxIndexedRecords + 1) + " to " +
                    std::to_string(usable) + " lie beyond the search's reach (position 524,287)");
        }
        // Records beyond the search's reach are still counted here, so their contents are checked
        // too.
        return usable;
    }

    // Compares each record with the one before it inside its run. With N1 = 3 and five records the
    // pairs are 2-1, 3-2 and 5-4; 4 is not held against 3. `less` must be strict: equal neighbours
    // pass as being in order.
    template <typename Less>
    void CheckOrder(const RawFile& file, std::uint64_t n1, std::uint64_t count, Less less,
                    const char* what) {
        for (std::uint64_t n = 2; n <= count; ++n) {
            if (n == n1 + 1) {
                continue;  // the second run starts afresh
            }
            if (less(file.RecordAt(n), file.RecordAt(n - 1))) {
                Add(file, static_cast<std::int64_t>(n),
                    std::string(what) + " sorts before record " + std::to_string(n - 1) + ": run " +
                        (n <= n1 ? "1" : "2") + " is out of order");
            }
        }
    }

    void CheckChartMap() {
        if (!Usable(set_.chartMap)) {
            return;
        }
        if (set_.chartMap.records() < 2) {
            Add(set_.chartMap, 1,
                "the file holds no record 1, from which the viewer reads the first date of "
                "the data");
        }
        std::uint64_t n1 = 0;
        const std::uint64_t count = RunCounts(set_.chartMap, n1);
        CheckOrder(
            set_.chartMap, n1, count,
            [](Bytes a, Bytes b) { return RaceKeyValue(a, 0) < RaceKeyValue(b, 0); }, "the key");
        // The whole table is filled before any race is checked, because a previous start may name
        // a race anywhere in the map, including the second run. For a key that occurs twice,
        // emplace keeps the first record number.
        for (std::uint64_t n = 1; n <= count; ++n) {
            mapKeys_.emplace(
                RaceKeyValue(set_.chartMap.RecordAt(n), 0),
                LittleEndian32(set_.chartMap.RecordAt(n), kChartMapRecordNumberOffset));
        }
        std::unordered_set<std::uint32_t> checked;
        for (std::uint64_t n = 1; n <= count; ++n) {
            const Bytes record = set_.chartMap.RecordAt(n);
            const std::uint32_t r = LittleEndian32(record, kChartMapRecordNumberOffset);
            if (r == 0 || r > kMaxRaceRecord) {
                Add(set_.chartMap, static_cast<std::int64_t>(n),
                    "the record number " + std::to_string(r) + " is outside 1…4,194,303");
                // A number outside the range gives this one fault; the tests below would only
                // repeat it in other words.
                continue;
            }
            if (!Usable(set_.chartIdx)) {
                continue;
            }
            if (r >= set_.chartIdx.records()) {
                Add(set_.chartMap, static_cast<std::int64_t>(n),
                    "the record number " + std::to_string(r) + " is past the end of CHART.IDX (" +
                        std::to_string(set_.chartIdx.records()) + " records)");
                continue;
            }
            // A differing key is reported but does not stop the check: the race at record r is
            // still examined as it stands.
            if (RaceKeyValue(set_.chartIdx.RecordAt(r), 0) != RaceKeyValue(record, 0)) {
                Add(set_.chartMap, static_cast<std::int64_t>(n),
                    "the key " + KeyText(record, 0) + " leads to CHART.IDX record " +
                        std::to_string(r) + ", which holds " +
                        KeyText(set_.chartIdx.RecordAt(r), 0));
            }
            // Several map records may lead to the same race; its entries are checked once, so
            // their faults are not listed twice.
            if (checked.insert(r).second) {
                CheckRace(r);
            }
        }
    }

    // Checks the race record at r, its n entries at r + 1 to r + n and the room for the closing
    // record at r + n + 1. The caller must have made sure that r lies inside CHART.IDX.
    void CheckRace(std::uint32_t r) {
        const RawFile& charts = set_.chartIdx;
        const Bytes race = charts.RecordAt(r);
        const unsigned n = Byte(race, kEntryCountOffset);
        // With r = 10 and 8 entries the closing record is 19, so the file must hold at least 20
        // records. The sum is made in 64 bits.
        if (std::uint64_t{r} + n + 1 >= charts.records()) {
            Add(charts, r,
                "the race's " + std::to_string(n) + " entries and closing record (to record " +
                    std::to_string(std::uint64_t{r} + n + 1) + ") run past the end of the file (" +
                    std::to_string(charts.records()) + " records)");
        }
        const std::uint32_t raceKey = RaceKeyValue(race, 0);
        // The second condition ends the loop at the end of the file, so the entries that a cut-off
        // race does hold are still checked.
        for (unsigned k = 1; k <= n && std::uint64_t{r} + k < charts.records(); ++k) {
            const std::int64_t at = std::int64_t{r} + k;
            const Bytes entry = charts.RecordAt(static_cast<std::uint64_t>(at));
            // Entries carry the key of their race plus their own number, counted from 1 in file
            // order.
            if (RaceKeyValue(entry, 0) != raceKey || KeyEntry(entry) != k) {
                Add(charts, at,
                    "the entry key " + KeyText(entry, 0) + " does not match entry " +
                        std::to_string(k) + " of its race " + KeyText(race, 0));
            }
            CheckLink(entry, at);
            CheckCode(entry, kJockeyWordOffset, 0x3FFF, set_.jockeyMap, charts, at, "jockey");
            CheckCode(entry, kTrainerWordOffset, 0x7FFF, set_.trainerMap, charts, at, "trainer");
        }
    }

    // The race record a key leads to through CHART.MAP; empty when there is none.
    Bytes RaceOf(std::uint32_t raceKey) const {
        const auto found = mapKeys_.find(raceKey);
        if (found == mapKeys_.end()) {
            return {};
        }
        return set_.chartIdx.RecordAt(found->second);
    }

    // Entry k of the race the key names must exist.
    void CheckEntryNumber(Bytes key, std::size_t offset, const RawFile& file, std::int64_t at,
                          const std::string& what) {
        // The entry number is not part of the lookup: RaceKeyValue finds the race, and KeyEntry is
        // then held against the count in that race's record.
        const Bytes target = RaceOf(RaceKeyValue(key, offset));
        if (target.empty()) {
            return;  // reported elsewhere as a bad map record number
        }
        const unsigned k = KeyEntry(key, offset);
        const unsigned n = Byte(target, kEntryCountOffset);
        if (k < 1 || k > n) {
            Add(file, at,
                what + " " + KeyText(key, offset) + " names entry " + std::to_string(k) +
                    " of a race with " + std::to_string(n) + " entries");
        }
    }

    void CheckLink(Bytes entry, std::int64_t at) {
        // No previous start to follow: either the key is marked as none or its day is 0xFFFF.
        if (KeyIsNone(entry, kPreviousKeyOffset) || KeyDay(entry, kPreviousKeyOffset) == 0xFFFF) {
            return;
        }
        const std::uint32_t link = RaceKeyValue(entry, kPreviousKeyOffset);
        if (mapKeys_.find(link) == mapKeys_.end()) {
            Add(set_.chartIdx, at,
                "the previous start " + KeyText(entry, kPreviousKeyOffset) +
                    " is a race not in CHART.MAP");
            // Without a race in the map there is no entry count to hold the link against, so the
            // check ends here.
            return;
        }
        // Equal counts as a fault too: a start cannot have its own race as the previous one.
        if (link >= RaceKeyValue(entry, 0)) {
            Add(set_.chartIdx, at,
                "the previous start " + KeyText(entry, kPreviousKeyOffset) +
                    " is not earlier than this start");
        }
        CheckEntryNumber(entry, kPreviousKeyOffset, set_.chartIdx, at, "the previous start");
    }

    // A code past the end of its map file makes the viewer fail with "Read beyond end of file".
    void CheckCode(Bytes record, std::size_t offset, std::uint16_t mask, const RawFile& map,
                   const RawFile& file, std::int64_t at, const std::string& kind) {
        // The mask drops the bits of the word that are not part of the code: 0xC005 with the
        // jockey mask 0x3FFF gives code 5. Code 0 is accepted without a lookup. A code must be
        // below the record count, so with 100 records 99 is the last good one.
        const unsigned code = LittleEndian16(record, offset) & mask;
        if (code != 0 && Usable(map) && code >= map.records()) {
            Add(file, at,
                "the " + kind + " code " + std::to_string(code) + " is past the end of " +
                    map.name + " (" + std::to_string(map.records()) + " records)");
        }
    }

    void CheckHorses() {
        const RawFile& horses = set_.horseIdx;
        if (!Usable(horses)) {
            return;
        }
        std::uint64_t n1 = 0;
        const std::uint64_t count = RunCounts(horses, n1);
        CheckOrder(
            horses, n1, count,
            [](Bytes a, Bytes b) {
                // Names are compared decoded, not as packed bytes, so the order tested is that of
                // the text.
                return DecodeName(a.first(kHorsePackedNameBytes), kHorseNameLength) <
                       DecodeName(b.first(kHorsePackedNameBytes), kHorseNameLength);
            },
            "the name");
        // Both files are needed: without CHART.MAP the key table is empty and each start would
        // look unknown, and without CHART.IDX there is no entry count to compare with.
        const bool charts = Usable(set_.chartMap) && Usable(set_.chartIdx);
        for (std::uint64_t n = 1; n <= count; ++n) {
            const Bytes record = horses.RecordAt(n);
            const auto at = static_cast<std::int64_t>(n);
            CheckCode(record, kTrainerFieldsOffset, 0x7FFF, set_.trainerMap, horses, at, "trainer");
            // A day of 0 means the record has no latest start to look up; its trainer code has
            // been checked by then.
            if (!charts || KeyDay(record, kLatestKeyOffset) == 0) {
                continue;
            }
            if (mapKeys_.find(RaceKeyValue(record, kLatestKeyOffset)) == mapKeys_.end()) {
                Add(horses, at,
                    "the latest start " + KeyText(record, kLatestKeyOffset) +
                        " is a race not in CHART.MAP");
                continue;
            }
            CheckEntryNumber(record, kLatestKeyOffset, horses, at, "the latest start");
        }
    }

    void CheckPeople(const RawFile& map, const RawFile& index) {
        if (!Usable(map) || !Usable(index)) {
            return;
        }
        // Starts after the header record and runs to the end of the file, as no header counts are
        // used here. Each value is a record number in the index file; 0 is passed over.
        for (std::uint64_t c = 1; c < map.records(); ++c) {
            const unsigned value = LittleEndian16(map.RecordAt(c), 0);
            if (value != 0 && value >= index.records()) {
                Add(map, static_cast<std::int64_t>(c),
                    "the value " + std::to_string(value) + " is past the end of " + index.name +
                        " (" + std::to_string(index.records()) + " records)");
            }
        }
    }

    const RawDataSet& set_;
    std::vector<Fault> faults_;
    std::unordered_map<std::uint32_t, std::uint32_t> mapKeys_;  // race key → record number
};

// "8 files, 131,000,000 bytes (500,000 horses, 335,000 races in CHART.MAP), 1.0 s".
std::string CheckedText(const RawDataSet& set, std::chrono::steady_clock::time_point start) {
    std::size_t files = 0;
    std::uint64_t bytes = 0;
    for (const RawFile* file : {&set.chartIdx, &set.chartMap, &set.horseIdx, &set.horseMap,
                                &set.jockeyIdx, &set.jockeyMap, &set.trainerIdx, &set.trainerMap}) {
        files += file->present ? 1 : 0;
        bytes += file->bytes.size();
    }
    // Takes the header record off the count; an empty file stays at 0, where the unsigned
    // subtraction would wrap to a huge number.
    const auto less = [](std::size_t records) { return records > 0 ? records - 1 : 0; };
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return std::to_string(files) + " files, " + cli::Grouped(bytes) + " bytes (" +
           cli::Counted(less(set.horseIdx.records()), "horse") + ", " +
           cli::Counted(less(set.chartMap.records()), "race") + " in CHART.MAP), " + seconds + " s";
}

}  // namespace

std::vector<Fault> CheckDataSet(const RawDataSet& set) {
    return Checker(set).Run();
}

// Record 0, the header, is shown like any other; only a negative number is left out.
std::string FaultText(const Fault& fault) {
    return fault.file + (fault.record >= 0 ? " record " + std::to_string(fault.record) : "") +
           ": " + fault.message;
}

int RunCheck(const std::string& dir, std::ostream& out, std::ostream& err) {
    cli::Progress silent;
    return RunCheck(dir, out, err, silent);
}

// Returns 0 when no fault was found, 1 when there are faults and 2 when the run itself failed.
// Faults and summary go to `out`, the failure message to `err`.
int RunCheck(const std::string& dir, std::ostream& out, std::ostream& err,
             cli::Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    try {
        const RawDataSet set = LoadRawDataSet(dir, progress);
        progress.Phase("checking", 0);
        const std::vector<Fault> faults = CheckDataSet(set);
        // The progress line must be gone before the report is written, or the two would mix on a
        // terminal.
        progress.Clear();
        for (const Fault& fault : faults) {
            out << TerminalText(FaultText(fault)) << "\n";
        }
        // The time is taken here, so it covers loading, checking and writing the faults.
        out << TerminalText(dir + ": " +
                            (faults.empty() ? std::string("no faults found")
                                            : cli::Counted(faults.size(), "fault") + " found") +
                            " in " + CheckedText(set, start))
            << "\n";
        return faults.empty() ? 0 : 1;
    } catch (const cli::Interrupted&) {
        // Passed on ahead of the general handler, so that an interruption is never turned into
        // exit code 2; the caller decides how the program ends.
        throw;
    } catch (const std::exception& error) {
        progress.Clear();
        cli::WriteMessage(err, "stalvo-data", error.what());
        return 2;
    }
}

}  // namespace stalvo::datatool
