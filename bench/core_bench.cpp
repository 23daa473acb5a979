// The core of a lookup measured on one data set: the horse search, the chart search with a cold
// and a warm sample cache, the race history, the block, the whole report run, and the same
// lookup answered by SQLite.
//
//   stalvo_bench_core --data=DIR [--peer=FILE] [--samples=N] [benchmark flags]
//                     FILE is the strong SQLite peer (made when missing or older than the
//                     data set); the naive one is FILE with "-naive" before its extension
//   stalvo_bench_core --data=DIR --syscall-runs=N [--no-cache]
//                     sets up as for the benchmarks, then makes N report runs of found horses
//                     (with or without the block cache) and ends: run it under strace -c
//                     with N = 0 and N > 0, and the difference is what the runs cost
//   stalvo_bench_core --data=DIR --syscall-runs=N --report-file-only
//                     the same set-up, then only the report file written N times: the floor
//
// Each benchmark reports, per iteration, the records it read from each file pair, the reads of
// the files themselves (system reads: one per block brought into the block cache, one per
// record without it) and the heap allocations it made (operator new is counted in this
// program). The search benchmarks also report the most records one search read in each run of
// the file, over all sampled names. The program's context gives the block cache's memory and
// hit rate after 1,000 different lookups.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "bench/bench_data.h"
#include "bench/bench_main.h"
#include "bench/fair_peers.h"
#include "bench/sqlite_peer.h"
#include "common/platform/file.h"
#include "common/text_out.h"
#include "data/lookup.h"
#include "data/names.h"
#include "report/block.h"
#include "tests/support/alloc_count.h"
#include "viewer/run/run_report.h"

namespace stalvo::bench {
namespace {

using benchmark::Counter;
using testing_support::AllocationCount;

struct Options {
    std::string data;
    std::string peer;
    std::size_t samples = 64;
    std::size_t randomNames = 20000;  // names drawn at random for Lookup7Random
    std::size_t listNames = 0;        // print this many names with a full report, then end
    long syscallRuns = -1;            // make this many report runs, then end
    bool noCache = false;             // those runs without the block cache
    bool floorOnly = false;           // instead of runs, only write the report file that many times
};

// Everything the benchmarks share: the open data set and what was picked from it.
struct World {
    std::string folder;
    DataSet data;
    DataSet straight{platform::DiskFiles(), 0};  // the same files without a block cache
    Samples samples;
    std::vector<ReportRun> gathered;          // one run per seven-race horse, races gathered
    std::unique_ptr<SqlitePeer> peer;         // the strong schema
    std::unique_ptr<SqlitePeer> naivePeer;    // the naive one
    std::unique_ptr<FlatPeer> flatPeer;       // the flat table, opened read-only
    std::unique_ptr<FlatPeer> immutablePeer;  // the same file opened immutable=1
    std::unique_ptr<LmdbPeer> lmdbPeer;       // the floor
    // Names drawn at random from the whole horse index, about one in four changed so that it
    // is not on file; as the data files hold them and as the peers do.
    std::vector<std::string> randomNames;
    std::vector<std::string> randomPeerNames;
    std::string reportPath;        // in the system's temporary folder
    std::string memoryReportPath;  // in /dev/shm, when there is one: no disk below it
    CalendarDate today{};
    std::string reportBytes;  // the report of the first seven-race horse
};

World* world = nullptr;

// A text sink that keeps its buffer between blocks, so that writing allocates nothing of its own.
class ReusedOut final : public TextOut {
  public:
    ReusedOut() { text_.reserve(1 << 16); }
    void Write(std::string_view bytes) override { text_.append(bytes); }
    void Reset() { text_.clear(); }
    std::size_t size() const { return text_.size(); }

  private:
    std::string text_;
};

// The picker of a benchmark that stops where the viewer would open the picker window.
struct PickerReached {};
class StopPicker final : public Picker {
  public:
    std::string Pick(NeighbourData&) override { throw PickerReached{}; }
};

// Per-iteration sums of reads and allocations, turned into counters at the end.
struct Tally {
    std::uint64_t horseReads = 0;
    std::uint64_t mapReads = 0;    // CHART.MAP
    std::uint64_t chartReads = 0;  // CHART.IDX
    std::uint64_t peopleReads = 0;
    std::uint64_t systemReads = 0;
    std::uint64_t allocations = 0;
};

struct Snapshot {
    std::uint64_t horse;
    std::uint64_t map;
    std::uint64_t chart;
    std::uint64_t people;
    std::uint64_t system;
    std::uint64_t allocations;
};

Snapshot Take(const DataSet& data) {
    return {PairReads(data.horses.indexFile(), data.horses.mapFile()),
            data.charts.mapFile().readCount(),
            data.charts.indexFile().readCount(),
            PairReads(data.jockeys.files().indexFile(), data.jockeys.files().mapFile()) +
                PairReads(data.trainers.files().indexFile(), data.trainers.files().mapFile()),
            data.systemReadCount(),
            AllocationCount()};
}

void Add(Tally& tally, const Snapshot& before, const Snapshot& after) {
    tally.horseReads += after.horse - before.horse;
    tally.mapReads += after.map - before.map;
    tally.chartReads += after.chart - before.chart;
    tally.peopleReads += after.people - before.people;
    tally.systemReads += after.system - before.system;
    tally.allocations += after.allocations - before.allocations;
}

void Report(benchmark::State& state, const Tally& tally) {
    const auto avg = [](std::uint64_t v) {
        return Counter(static_cast<double>(v), Counter::kAvgIterations);
    };
    state.counters["horse_reads"] = avg(tally.horseReads);
    state.counters["map_reads"] = avg(tally.mapReads);
    state.counters["chart_reads"] = avg(tally.chartReads);
    state.counters["people_reads"] = avg(tally.peopleReads);
    state.counters["system_reads"] = avg(tally.systemReads);
    state.counters["allocs"] = avg(tally.allocations);
}

void ReportRunMaxima(benchmark::State& state, const RunReads& most) {
    state.counters["max_run1_reads"] = static_cast<double>(most.first);
    state.counters["max_run2_reads"] = static_cast<double>(most.second);
}

// ---- the horse search ----

void FindHorseOver(benchmark::State& state, const std::vector<std::string>& names) {
    Horses& horses = world->data.horses;
    const RunReads most = MaxRunReads(horses.indexFile(), horses.n1(), names.size(),
                                      [&](std::size_t i) { horses.FindHorse(names[i]); });
    Tally tally;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = names[i];
        const Snapshot before = Take(world->data);
        benchmark::DoNotOptimize(horses.FindHorse(name));
        Add(tally, before, Take(world->data));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    Report(state, tally);
    ReportRunMaxima(state, most);
}

// ---- the chart search ----

void FindRaceCold(benchmark::State& state) {
    Charts& charts = world->data.charts;
    const auto& keys = world->samples.raceKeys;
    ChartRecord buffer{};
    Tally tally;
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Opening the pair empties the sample cache; the system's file cache stays warm.
        charts.OpenChartFiles(world->folder);
        state.ResumeTiming();
        const Snapshot before = Take(world->data);
        benchmark::DoNotOptimize(charts.FindRace(keys[i], buffer));
        Add(tally, before, Take(world->data));
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    charts.OpenChartFiles(world->folder);
    charts.FirstChartDate();
    Report(state, tally);
}

void FindRaceWarm(benchmark::State& state) {
    Charts& charts = world->data.charts;
    const auto& keys = world->samples.raceKeys;
    ChartRecord buffer{};
    for (const ChartKey& key : keys) {
        charts.FindRace(key, buffer);
    }
    const RunReads most = MaxRunReads(charts.mapFile(), charts.n1(), keys.size(),
                                      [&](std::size_t i) { charts.FindRace(keys[i], buffer); });
    Tally tally;
    std::size_t i = 0;
    for (auto _ : state) {
        const Snapshot before = Take(world->data);
        benchmark::DoNotOptimize(charts.FindRace(keys[i], buffer));
        Add(tally, before, Take(world->data));
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    Report(state, tally);
    ReportRunMaxima(state, most);
}

// ---- the race history and the block ----

void GatherSeven(benchmark::State& state) {
    auto& runs = world->gathered;
    Tally tally;
    std::size_t i = 0;
    std::int64_t races = 0;
    for (auto _ : state) {
        ReportRun& run = runs[i];
        const Snapshot before = Take(world->data);
        GatherRaces(world->data.charts, run, RaceLimit);
        Add(tally, before, Take(world->data));
        races += run.RaceCount;
        i = i + 1 == runs.size() ? 0 : i + 1;
    }
    Report(state, tally);
    state.counters["races"] = Counter(static_cast<double>(races), Counter::kAvgIterations);
}

void WriteBlock(benchmark::State& state) {
    auto& runs = world->gathered;
    FilePersonNames names(world->data.jockeys, world->data.trainers);
    ReusedOut out;
    Tally tally;
    std::size_t i = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        const ReportRun& run = runs[i];
        out.Reset();
        const Snapshot before = Take(world->data);
        WritePastPerformanceBlock(run.Table, RaceLimit, {run.TodayDay, run.ThisYear, names, out});
        Add(tally, before, Take(world->data));
        bytes += out.size();
        i = i + 1 == runs.size() ? 0 : i + 1;
    }
    Report(state, tally);
    state.counters["block_bytes"] = Counter(static_cast<double>(bytes), Counter::kAvgIterations);
}

// ---- the report run, report file included ----

std::string TypedForm(const std::string& name) {
    return PeerName(name);
}

void RunReportFound(benchmark::State& state, DataSet& data, const std::string& reportPath) {
    const auto& names = world->samples.sevenRaceHorses;
    StopPicker picker;
    NeighbourData neighbours;
    Tally tally;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string typed = TypedForm(names[i]);
        const Snapshot before = Take(data);
        RunReport(data, typed, world->today, reportPath, picker, neighbours);
        Add(tally, before, Take(data));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    Report(state, tally);
}

// The floor of a report run: creating, writing and closing a file of the report's size in the
// report's folder, as one write.
void ReportFileYardstick(benchmark::State& state) {
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(world->reportBytes.data()),
        world->reportBytes.size());
    for (auto _ : state) {
        platform::OutputFile file(world->reportPath);
        file.Write(bytes);
        file.Close();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void RunReportMiss(benchmark::State& state) {
    const auto& names = world->samples.misses;
    StopPicker picker;
    NeighbourData neighbours;
    Tally tally;
    std::size_t i = 0;
    std::int64_t reached = 0;
    for (auto _ : state) {
        const std::string& typed = names[i];
        const Snapshot before = Take(world->data);
        try {
            RunReport(world->data, typed, world->today, world->reportPath, picker, neighbours);
        } catch (const PickerReached&) {
            ++reached;
        }
        Add(tally, before, Take(world->data));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    Report(state, tally);
    state.counters["picker_shown"] = Counter(static_cast<double>(reached), Counter::kAvgIterations);
}

// ---- the lookup against SQLite ----

// This horse's 7 latest starts with jockey and trainer names, from the data files. The names
// are written into fixed buffers, as the peer copies its names into fixed arrays.
struct OurStarts {
    ReportRun run;
    std::array<PersonTextBuffer, RaceLimit> jockeys;
    std::array<PersonTextBuffer, RaceLimit> trainers;
};

int OurLookupUnpolled(DataSet& data, const std::string& name, OurStarts& out) {
    ReportRun& run = out.run;
    run.CurrentName = name;
    run.StartDay = data.charts.firstChartDay();
    LookupHorse(data.horses, run);
    if (run.LookupResult <= 0) {
        return 0;
    }
    GatherRaces(data.charts, run, RaceLimit);
    for (int i = 1; i <= run.RaceCount; ++i) {
        const RaceEntry& slot = run.Table.Slot(static_cast<std::size_t>(i));
        const auto u = static_cast<std::size_t>(i - 1);
        data.jockeys.JockeyTextInto(LittleEndian16(slot, kEntryHalf + kJockeyWordOffset),
                                    out.jockeys[u]);
        data.trainers.TrainerTextInto(LittleEndian16(slot, kEntryHalf + kTrainerWordOffset),
                                      out.trainers[u]);
    }
    return run.RaceCount;
}

int OurLookup(DataSet& data, const std::string& name, OurStarts& out) {
    // Each lookup is a report run of its own: the block cache checks each file's stamp once,
    // and the run ends with its one look at the folder's watch.
    data.files.StartRun();
    const int count = OurLookupUnpolled(data, name, out);
    data.files.PollChanges();
    return count;
}

void LookupOurs(benchmark::State& state, DataSet& data) {
    const auto& names = world->samples.sevenRaceHorses;
    OurStarts out;
    for (const std::string& name : names) {
        OurLookup(data, name, out);
    }
    Tally tally;
    std::size_t i = 0;
    for (auto _ : state) {
        const Snapshot before = Take(data);
        benchmark::DoNotOptimize(OurLookup(data, names[i], out));
        Add(tally, before, Take(data));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    Report(state, tally);
}

// Lookup7 over the random names, found and not found mixed, each once in turn.
void LookupOursRandom(benchmark::State& state, DataSet& data) {
    const auto& names = world->randomNames;
    OurStarts out;
    Tally tally;
    std::size_t i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        const Snapshot before = Take(data);
        const int n = OurLookup(data, names[i], out);
        benchmark::DoNotOptimize(n);
        Add(tally, before, Take(data));
        found += n > 0 ? 1 : 0;
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    Report(state, tally);
    state.counters["with_starts"] = Counter(static_cast<double>(found), Counter::kAvgIterations);
}

template <typename Peer>
void LookupPeerRandom(benchmark::State& state, Peer& peer) {
    const auto& names = world->randomPeerNames;
    PeerStarts out;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(peer.LatestStarts(names[i], out));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
}

// The block cache of a freshly opened set after 1,000 different lookups spread over the horse
// index: its memory, and the share of block reads it answered, over those lookups and over the
// same lookups made once more.
void MeasureCache(World& w) {
    DataSet set;
    set.OpenAll(w.folder);
    const std::vector<std::string> names = SpreadHorseNames(set, 1000);
    const BlockCache& cache = *set.files.cache();
    OurStarts out;
    const auto pass = [&] {
        const std::uint64_t hits = cache.hits();
        const std::uint64_t misses = cache.misses();
        for (const std::string& name : names) {
            OurLookup(set, name, out);
        }
        const double found = static_cast<double>(cache.hits() - hits);
        return found / (found + static_cast<double>(cache.misses() - misses));
    };
    const double first = pass();
    const std::size_t bytes = cache.bytesHeld();
    const double second = pass();
    const auto fixed = [](double v, int digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", digits, v);
        return std::string(text);
    };
    benchmark::AddCustomContext("cache_lookups", std::to_string(names.size()));
    benchmark::AddCustomContext("cache_capacity_bytes",
                                std::to_string(cache.capacity() * BlockCache::kBlockSize));
    benchmark::AddCustomContext("cache_bytes_held", std::to_string(bytes));
    benchmark::AddCustomContext("cache_hit_rate", fixed(first, 4));
    benchmark::AddCustomContext("cache_hit_rate_again", fixed(second, 4));
}

void LookupPeer(benchmark::State& state, SqlitePeer& peer) {
    std::vector<std::string> names;
    for (const std::string& name : world->samples.sevenRaceHorses) {
        names.push_back(PeerName(name));
    }
    PeerStarts out;
    for (const std::string& name : names) {
        peer.LatestStarts(name, out);
    }
    std::uint64_t allocations = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        benchmark::DoNotOptimize(peer.LatestStarts(names[i], out));
        allocations += AllocationCount() - before;
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    state.counters["allocs"] = Counter(static_cast<double>(allocations), Counter::kAvgIterations);
}

// A name text as the database holds it: no trailing blanks, empty for someone not on file.
std::string StoredName(const PersonTextBuffer& buffer) {
    const std::string text(buffer.begin(), buffer.end());
    return static_cast<unsigned char>(text[0]) == 127 ? std::string() : PeerName(text);
}

// Every field of every start the data files give for `name`, as a peer gives it. The margin
// of a winner is left as it is: the report shows the second horse's there, which the data
// files' lookup fetches and the peers do not.
bool SameStarts(const OurStarts& ours, int n, const PeerStarts& theirs, int m) {
    if (n != m) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const RaceEntry& slot = ours.run.Table.Slot(u + 1);
        const PeerStart& t = theirs[u];
        const int entry = static_cast<int>(KeyEntry(slot, kEntryHalf));
        const int fieldSize = Byte(slot, kEntryCountOffset);
        const bool winner = entry == 1 && fieldSize > 1;
        if (static_cast<int>(KeyDay(slot)) != t.day ||
            static_cast<int>(KeyTrack(slot)) != t.track ||
            static_cast<int>(KeyRace(slot)) != t.race || entry != t.entry ||
            Distance(slot) != t.distance || Byte(slot, kCourseOffset) != t.course ||
            fieldSize != t.fieldSize || Byte(slot, kClassByteOffset) != t.classByte ||
            LittleEndian16(slot, kClassAmountOffset) != t.classAmount ||
            Byte(slot, kRaceValue1Offset) != t.value1 ||
            Byte(slot, kRaceValue1Offset + 1) != t.value2 ||
            Byte(slot, kRaceValue1Offset + 2) != t.value3 ||
            (!winner && Byte(slot, kEntryHalf + kMarginOffset) != t.margin) ||
            Byte(slot, kEntryHalf + kRunnerValue4Offset) != t.figure ||
            StoredName(ours.jockeys[u]) != std::string(t.jockey.data()) ||
            StoredName(ours.trainers[u]) != std::string(t.trainer.data())) {
            return false;
        }
    }
    return true;
}

// A peer must give, for every random name, the rows the data files give.
template <typename Peer>
void CheckRandomAgree(const char* what, Peer& peer) {
    OurStarts ours;
    PeerStarts theirs;
    std::size_t withStarts = 0;
    for (std::size_t i = 0; i < world->randomNames.size(); ++i) {
        const int n = OurLookup(world->data, world->randomNames[i], ours);
        const int m = peer.LatestStarts(world->randomPeerNames[i], theirs);
        if (!SameStarts(ours, n, theirs, m)) {
            throw std::runtime_error(std::string("the ") + what +
                                     " peer and the data files differ for " +
                                     world->randomPeerNames[i] + " (" + std::to_string(m) +
                                     " starts against " + std::to_string(n) + ")");
        }
        withStarts += n > 0 ? 1 : 0;
    }
    std::fprintf(stderr,
                 "%s: the same rows as the data files for all %zu random names (%zu with starts)\n",
                 what, world->randomNames.size(), withStarts);
}

// A peer must answer what the data files answer, or the comparison means nothing.
void CheckPeerAgrees(SqlitePeer& peer) {
    OurStarts ours;
    PeerStarts theirs;
    for (const std::string& name : world->samples.sevenRaceHorses) {
        const int n = OurLookup(world->data, name, ours);
        const int m = peer.LatestStarts(PeerName(name), theirs);
        if (n != m) {
            throw std::runtime_error("the database gives " + std::to_string(m) + " starts for " +
                                     PeerName(name) + ", the data files " + std::to_string(n));
        }
        for (int i = 0; i < n; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const RaceEntry& slot = ours.run.Table.Slot(u + 1);
            if (KeyDay(slot) != theirs[u].day ||
                StoredName(ours.jockeys[u]) != std::string(theirs[u].jockey.data()) ||
                StoredName(ours.trainers[u]) != std::string(theirs[u].trainer.data())) {
                throw std::runtime_error("the database and the data files differ on start " +
                                         std::to_string(i + 1) + " of " + PeerName(name));
            }
        }
    }
}

// ---- set-up ----

std::string ReadReportBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One report run of each seven-race horse to warm the caches, then `runs` more of them in turn.
void MakeReportRuns(World& w, DataSet& data, long runs) {
    StopPicker picker;
    NeighbourData neighbours;
    const auto& names = w.samples.sevenRaceHorses;
    const long warmUp = static_cast<long>(names.size());
    for (long i = 0; i < warmUp + runs && !names.empty(); ++i) {
        RunReport(data, TypedForm(names[static_cast<std::size_t>(i) % names.size()]), w.today,
                  w.reportPath, picker, neighbours);
    }
}

// The floor of those runs: the report file of the first seven-race horse created, written and
// closed `times` times, as the report run writes it.
void WriteReportFiles(const World& w, long times) {
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(w.reportBytes.data()), w.reportBytes.size());
    for (long i = 0; i < times; ++i) {
        platform::OutputFile file(w.reportPath);
        file.Write(bytes);
        file.Close();
    }
}

Options ParseOptions(int& argc, char** argv) {
    Options options;
    if (const char* env = std::getenv("STALVO_BENCH_DATA")) {
        options.data = env;
    }
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--data=")) {
            options.data = arg.substr(7);
        } else if (arg.starts_with("--peer=")) {
            options.peer = arg.substr(7);
        } else if (arg.starts_with("--list-names=")) {
            options.listNames = std::stoul(std::string(arg.substr(13)));
        } else if (arg.starts_with("--syscall-runs=")) {
            options.syscallRuns = std::stol(std::string(arg.substr(15)));
        } else if (arg == "--no-cache") {
            options.noCache = true;
        } else if (arg == "--report-file-only") {
            options.floorOnly = true;
        } else if (arg.starts_with("--random-names=")) {
            options.randomNames = std::stoul(std::string(arg.substr(15)));
        } else if (arg.starts_with("--samples=")) {
            options.samples = std::stoul(std::string(arg.substr(10)));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

// The database of `schema` at `path`, made first when it is missing, older than the data set
// or of another schema. True when it was made.
bool MakePeer(World& w, const std::string& path, PeerSchema schema) {
    const std::filesystem::path horseIndex = w.folder + "HORSE.IDX";
    if (std::filesystem::exists(path) &&
        std::filesystem::last_write_time(path) >= std::filesystem::last_write_time(horseIndex) &&
        PeerDatabaseCurrent(path, schema)) {
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string building = path + ".part";
    const PeerBuildCounts counts = BuildPeerDatabase(w.data, building, schema);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::filesystem::rename(building, path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr,
                 "built %s (%s): %lld horses, %lld starts, %lld jockeys, %lld trainers in %.1f s\n",
                 path.c_str(), PeerSchemaName(schema), static_cast<long long>(counts.horses),
                 static_cast<long long>(counts.starts), static_cast<long long>(counts.jockeys),
                 static_cast<long long>(counts.trainers), took.count());
    return true;
}

std::string NaivePeerPath(const std::string& strong) {
    std::filesystem::path path = strong;
    const std::string name = path.stem().string() + "-naive" + path.extension().string();
    return path.replace_filename(name).string();
}

std::string PeerPathWith(const std::string& strong, const std::string& suffix,
                         const std::string& extension) {
    std::filesystem::path path = strong;
    return path.replace_filename(path.stem().string() + suffix + extension).string();
}

// `made` from `source` by `build` when it is missing or older than `source`.
template <typename Build>
void MakeFrom(const std::string& source, const std::string& made, bool current, Build&& build) {
    if (current && std::filesystem::exists(made) &&
        std::filesystem::last_write_time(made) >= std::filesystem::last_write_time(source)) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string building = made + ".part";
    build(source, building);
    std::filesystem::rename(building, made);
    std::filesystem::remove(building + "-lock");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "built %s in %.1f s\n", made.c_str(), took.count());
}

void OpenPeers(World& w, std::string path) {
    if (path.empty()) {
        path = w.folder + "peer.sqlite";
    }
    const std::string naive = NaivePeerPath(path);
    const bool madeStrong = MakePeer(w, path, PeerSchema::strong);
    const bool madeNaive = MakePeer(w, naive, PeerSchema::naive);
    if (madeStrong || madeNaive) {
        // Building walked every chain: start the measurements from a fresh open.
        w.data.CloseAll();
        w.data.OpenAll(w.folder);
    }
    w.peer = std::make_unique<SqlitePeer>(path, PeerSchema::strong);
    w.naivePeer = std::make_unique<SqlitePeer>(naive, PeerSchema::naive);
    const std::string flat = PeerPathWith(path, "-flat", ".sqlite");
    const std::string lmdb = PeerPathWith(path, "-lmdb", ".mdb");
    MakeFrom(path, flat, FlatDatabaseCurrent(flat), BuildFlatDatabase);
    MakeFrom(flat, lmdb, true, BuildLmdbFile);
    w.flatPeer = std::make_unique<FlatPeer>(flat, FlatOpen::readOnly);
    w.immutablePeer = std::make_unique<FlatPeer>(flat, FlatOpen::immutable);
    w.lmdbPeer = std::make_unique<LmdbPeer>(lmdb);
}

// `count` names drawn at random (a fixed seed) from the whole horse index, both runs; about
// one in four has its last letter moved one code up, so that it is not on file.
void PickRandomNames(World& w, std::size_t count) {
    Horses& horses = w.data.horses;
    const std::int64_t last = static_cast<std::int64_t>(horses.n1()) + horses.n2();
    if (last < 1) {
        return;
    }
    std::mt19937_64 random(20270104);
    std::uniform_int_distribution<std::int64_t> position(1, last);
    HorseRecord record{};
    while (w.randomNames.size() < count) {
        horses.ReadHorseRecord(position(random), record);
        std::string name = PeerName(UnpackName(Bytes(record).first(kHorsePackedNameBytes),
                                               static_cast<int>(kHorseNameLength)));
        if (name.empty()) {
            continue;
        }
        if (random() % 4 == 0) {
            char& end = name.back();
            end = end == 'Z' ? 'A' : static_cast<char>(end + 1);
            if (horses.FindHorse(name) > 0) {
                continue;
            }
        }
        w.randomPeerNames.push_back(name);
        w.randomNames.push_back(std::move(name));
    }
}

void Register(const char* name, void (*fn)(benchmark::State&), bool usable,
              benchmark::TimeUnit unit = benchmark::kNanosecond) {
    if (!usable) {
        std::fprintf(stderr, "%s: the data set has no names for it; left out\n", name);
        return;
    }
    benchmark::RegisterBenchmark(name, fn)->Unit(unit);
}

void RegisterAll(World& w) {
    const Samples& s = w.samples;
    const bool full = !s.sevenRaceHorses.empty();
    benchmark::RegisterBenchmark("FindHorse/hit_first_run", [](benchmark::State& st) {
        FindHorseOver(st, world->samples.firstRunHits);
    })->Unit(benchmark::kNanosecond);
    if (!s.secondRunHits.empty()) {
        benchmark::RegisterBenchmark("FindHorse/hit_second_run", [](benchmark::State& st) {
            FindHorseOver(st, world->samples.secondRunHits);
        })->Unit(benchmark::kNanosecond);
    } else {
        std::fprintf(stderr, "FindHorse/hit_second_run: the second run is empty; left out\n");
    }
    benchmark::RegisterBenchmark("FindHorse/miss", [](benchmark::State& st) {
        FindHorseOver(st, world->samples.misses);
    })->Unit(benchmark::kNanosecond);
    Register("FindRace/cold_cache", FindRaceCold, full);
    Register("FindRace/warm_cache", FindRaceWarm, full);
    Register("GatherRaces/7_races", GatherSeven, full);
    Register("WritePastPerformanceBlock/7_races", WriteBlock, full);
    if (full) {
        benchmark::RegisterBenchmark("RunReport/found_7_races", [](benchmark::State& st) {
            RunReportFound(st, world->data, world->reportPath);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RunReport/found_7_races_no_cache", [](benchmark::State& st) {
            RunReportFound(st, world->straight, world->reportPath);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("ReportFile/create_write_close", ReportFileYardstick)
            ->Unit(benchmark::kMicrosecond);
        if (!w.memoryReportPath.empty()) {
            benchmark::RegisterBenchmark("RunReport/found_7_races_report_in_memory",
                                         [](benchmark::State& st) {
                                             RunReportFound(st, world->data,
                                                            world->memoryReportPath);
                                         })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    Register("RunReport/miss_to_picker", RunReportMiss, !s.misses.empty(), benchmark::kMicrosecond);
    if (full) {
        benchmark::RegisterBenchmark("Lookup7/stalvo", [](benchmark::State& st) {
            LookupOurs(st, world->data);
        })->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark("Lookup7/stalvo_no_cache", [](benchmark::State& st) {
            LookupOurs(st, world->straight);
        })->Unit(benchmark::kNanosecond);
    }
    if (full) {
        benchmark::RegisterBenchmark("Lookup7/sqlite", [](benchmark::State& st) {
            LookupPeer(st, *world->peer);
        })->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark("Lookup7/sqlite_naive", [](benchmark::State& st) {
            LookupPeer(st, *world->naivePeer);
        })->Unit(benchmark::kNanosecond);
    } else {
        std::fprintf(stderr, "Lookup7/sqlite: the data set has no names for it; left out\n");
    }
    if (!w.randomNames.empty()) {
        benchmark::RegisterBenchmark("Lookup7Random/stalvo", [](benchmark::State& st) {
            LookupOursRandom(st, world->data);
        })->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark("Lookup7Random/sqlite_normalised", [](benchmark::State& st) {
            LookupPeerRandom(st, *world->peer);
        })->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark("Lookup7Random/sqlite_flat", [](benchmark::State& st) {
            LookupPeerRandom(st, *world->flatPeer);
        })->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(
            "Lookup7Random/sqlite_flat_immutable",
            [](benchmark::State& st) { LookupPeerRandom(st, *world->immutablePeer); })
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark("Lookup7Random/lmdb", [](benchmark::State& st) {
            LookupPeerRandom(st, *world->lmdbPeer);
        })->Unit(benchmark::kNanosecond);
    }
}

int Main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (!StartBenchmarks(argc, argv, options.data, "stalvo_bench_core")) {
        return 2;
    }
    World w;
    world = &w;
    w.folder = DataFolderPath(options.data);
    w.data.OpenAll(w.folder);
    if (options.listNames > 0) {
        for (const std::string& name : PickSamples(w.data, options.listNames).sevenRaceHorses) {
            std::printf("%s\n", PeerName(name).c_str());
        }
        return 0;
    }
    OpenPeers(w, options.peer);
    w.straight.OpenAll(w.folder);
    w.samples = PickSamples(w.data, options.samples);
    if (w.samples.firstRunHits.empty() || w.samples.misses.empty()) {
        std::fprintf(stderr, "stalvo_bench_core: no horses in %s\n", w.folder.c_str());
        return 1;
    }
    w.today = LocalDateNow();
    for (const std::string& name : w.samples.sevenRaceHorses) {
        ReportRun run;
        run.CurrentName = name;
        run.StartDay = w.data.charts.firstChartDay();
        run.TodayDay = TodayDayNumber(w.today);
        run.ThisYear = DayNumberToDate(run.TodayDay).year;
        LookupHorse(w.data.horses, run);
        GatherRaces(w.data.charts, run, RaceLimit);
        w.gathered.push_back(run);
    }
    CheckPeerAgrees(*w.peer);
    CheckPeerAgrees(*w.naivePeer);
    PickRandomNames(w, options.randomNames);
    CheckRandomAgree("normalised SQLite", *w.peer);
    CheckRandomAgree("flat SQLite", *w.flatPeer);
    CheckRandomAgree("immutable flat SQLite", *w.immutablePeer);
    CheckRandomAgree("LMDB", *w.lmdbPeer);
    const auto scratch =
        std::filesystem::temp_directory_path() / ("stalvo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    w.reportPath = (scratch / "F1Memo.txt").string();
    const std::filesystem::path shm = "/dev/shm";
    std::filesystem::path memoryScratch;
    if (std::filesystem::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0) {
        memoryScratch = shm / ("stalvo-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(memoryScratch);
        w.memoryReportPath = (memoryScratch / "F1Memo.txt").string();
    }
    if (!w.samples.sevenRaceHorses.empty()) {
        StopPicker picker;
        NeighbourData neighbours;
        RunReport(w.data, TypedForm(w.samples.sevenRaceHorses.front()), w.today, w.reportPath,
                  picker, neighbours);
        w.reportBytes = ReadReportBytes(w.reportPath);
    }
    if (options.syscallRuns >= 0) {
        if (options.floorOnly) {
            WriteReportFiles(w, options.syscallRuns);
        } else {
            MakeReportRuns(w, options.noCache ? w.straight : w.data, options.syscallRuns);
        }
        std::filesystem::remove_all(scratch);
        if (!memoryScratch.empty()) {
            std::filesystem::remove_all(memoryScratch);
        }
        return 0;
    }
    MeasureCache(w);

    benchmark::AddCustomContext("horses", std::to_string(w.data.horses.n1() + w.data.horses.n2()));
    benchmark::AddCustomContext("horse_runs", std::to_string(w.data.horses.n1()) + "+" +
                                                  std::to_string(w.data.horses.n2()));
    benchmark::AddCustomContext("chart_runs", std::to_string(w.data.charts.n1()) + "+" +
                                                  std::to_string(w.data.charts.n2()));
    RegisterAll(w);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch);
    if (!memoryScratch.empty()) {
        std::filesystem::remove_all(memoryScratch);
    }
    world = nullptr;
    return 0;
}

}  // namespace
}  // namespace stalvo::bench

int main(int argc, char** argv) {
    try {
        return stalvo::bench::Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stalvo_bench_core: %s\n", e.what());
        return 1;
    }
}
