/*
 * Picks the names and chart keys the benchmarks search for out of the open data set itself. Evenly
 * spread positions in the horse index become names, and a name counts as a hit or a miss only
 * after FindHorse has answered for it. Horses with a full report are found by running a real
 * lookup and race gathering, which also yields their chain keys.
 */
#include "bench/bench_data.h"

#include <algorithm>

#include "common/layout.h"
#include "data/lookup.h"
#include "data/names.h"
#include "data/report_run.h"

namespace stalvo::bench {

namespace {

std::string NameAt(Horses& horses, std::int64_t n) {
    HorseRecord record{};
    horses.ReadHorseRecord(n, record);
    return UnpackName(Bytes(record).first(kHorsePackedNameBytes),
                      static_cast<int>(kHorseNameLength));
}

// Up to `count` positions spread evenly over lo … hi.
std::vector<std::int64_t> Spread(std::int64_t lo, std::int64_t hi, std::size_t count) {
    std::vector<std::int64_t> positions;
    if (hi < lo || count == 0) {
        return positions;
    }
    const std::int64_t span = hi - lo + 1;
    const auto n = std::min<std::int64_t>(span, static_cast<std::int64_t>(count));
    for (std::int64_t i = 0; i < n; ++i) {
        // Multiplying before dividing keeps the steps even: 1 … 10 with a count of 4 gives 1, 3,
        // 6, 8. As n is at most span, no position comes twice.
        positions.push_back(lo + i * span / n);
    }
    return positions;
}

// A name that sorts next to `name` but is not it: the last character moved one code up
// (blank → apostrophe, "Z" → character 127).
std::string Neighbour(const std::string& name) {
    std::string miss = name;
    char& last = miss.back();
    last = last == ' ' ? '\'' : static_cast<char>(last == 'Z' ? 127 : last + 1);
    return miss;
}

}  // namespace

// Callers append file names such as HORSE.IDX directly to the result.
std::string DataFolderPath(std::string folder) {
    if (folder.empty() || folder.back() != kPathSeparator) {
        folder += kPathSeparator;
    }
    return folder;
}

std::vector<std::string> SpreadHorseNames(DataSet& data, std::size_t count) {
    std::vector<std::string> names;
    Horses& horses = data.horses;
    for (std::int64_t n : Spread(1, horses.n1() + horses.n2(), count)) {
        std::string name = NameAt(horses, n);
        if (horses.FindHorse(name) > 0) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// The counts are running totals, so a caller takes the difference of two calls.
std::uint64_t PairReads(const RecordFile& index, const RecordFile& map) {
    return index.readCount() + map.readCount();
}

Samples PickSamples(DataSet& data, std::size_t perKind) {
    Samples samples;
    Horses& horses = data.horses;
    const std::int64_t n1 = horses.n1();
    const std::int64_t last = n1 + horses.n2();

    for (std::int64_t n : Spread(1, n1, perKind)) {
        const std::string name = NameAt(horses, n);
        if (horses.FindHorse(name) > 0) {
            samples.firstRunHits.push_back(name);
        }
        const std::string miss = Neighbour(name);
        // The changed name may itself be on file, so it is kept only when the search says
        // otherwise.
        if (samples.misses.size() < perKind && horses.FindHorse(miss) < 0) {
            samples.misses.push_back(miss);
        }
    }
    for (std::int64_t n : Spread(n1 + 1, last, perKind)) {
        const std::string name = NameAt(horses, n);
        // A result of n1 or below means the search met the name in the first run, so it is no
        // second-run hit.
        if (horses.FindHorse(name) > n1) {
            samples.secondRunHits.push_back(name);
        }
    }

    // Horses with a full report: walk the first run until enough of them turn up.
    const std::int64_t step =
        std::max<std::int64_t>(1, n1 / static_cast<std::int64_t>(perKind * 8));
    // With n1 = 80,000 and perKind = 64 the step is 156, about eight tries per horse wanted. The
    // walk goes on into the second run if the first yields too few.
    for (std::int64_t n = 1; n <= last && samples.sevenRaceHorses.size() < perKind; n += step) {
        ReportRun run;
        run.CurrentName = NameAt(horses, n);
        run.StartDay = data.charts.firstChartDay();
        LookupHorse(horses, run);
        if (run.LookupResult <= 0 || SummaryLatestDay(run.HorseSummary) < run.StartDay) {
            continue;
        }
        GatherRaces(data.charts, run, RaceLimit);
        if (run.RaceCount != RaceLimit) {
            continue;
        }
        samples.sevenRaceHorses.push_back(run.CurrentName);
        ChartKey key{};
        CopyBytes(run.HorseSummary, 20, key, 0, kChartKeySize);
        samples.raceKeys.push_back(key);
        // The summary gave the first race's key, and each slot holds the key of the race before
        // it. Slots 1 … RaceLimit − 1 therefore complete the chain with RaceLimit keys per horse.
        for (std::size_t i = 1; i < RaceLimit; ++i) {
            CopyBytes(run.Table.Slot(i), kEntryHalf + kPreviousKeyOffset, key, 0, kChartKeySize);
            samples.raceKeys.push_back(key);
        }
    }
    return samples;
}

}  // namespace stalvo::bench
