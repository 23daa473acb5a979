// The windows beyond the block, measured on one data set: the runner map made from the files
// (on one core) and read back from its file, a race's chart once the map exists, the records
// pass over CHART.IDX and the records window, a field of 24 horses and a race replayed as its
// field stood that morning, and the word index with its search per key.
//
//   stalvo_bench_features --data=DIR [--samples=N] [benchmark flags]
//
// Memory is the most the program held on its heap at once during a call beyond what it held
// before it ("peak_extra_MB"; operator new is counted in this program), what a field holds once
// made ("held_MB", its rows and blocks), and the word index's own size ("index_MB").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "bench/bench_data.h"
#include "bench/bench_main.h"
#include "common/platform/small_file.h"
#include "data/horse_words.h"
#include "data/name_completion.h"
#include "data/race_map.h"
#include "data/runner_map_job.h"
#include "viewer/chart_window_logic.h"
#include "viewer/lines/field.h"
#include "viewer/lines/lines_text.h"
#include "viewer/records_window_logic.h"
#include "viewer/run/run_report.h"

namespace {

// Live heap bytes and their peak, from a size word ahead of every block.
std::atomic<std::size_t> liveBytes{0};
// The highest liveBytes seen since the last PeakScope set it back.
std::atomic<std::size_t> peakBytes{0};
// Space kept ahead of each block for its size word. It is a whole alignment unit, not
// sizeof(std::size_t), so the pointer handed out is still aligned for any ordinary type, as
// malloc's own was.
constexpr std::size_t kHead = alignof(std::max_align_t);

// Takes kHead bytes more than asked, stores the asked size at the front and returns the address
// just after the head. With a head of 16, a request for 100 bytes mallocs 116 and counts 100. A
// request for 0 still gets a valid pointer of its own, because the head is there.
void* Allocate(std::size_t size) {
    void* block = std::malloc(size + kHead);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    // fetch_add returns the count before the addition, so the size is added again to get the total
    // with this block in it.
    const std::size_t live = liveBytes.fetch_add(size) + size;
    std::size_t peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends either when this thread has stored its
    // total or when another has stored one at least as high.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(block) + kHead;
}

// Undoes Allocate: steps back over the head to the address malloc gave. Deleting null is legal C++
// and must not reach the size word.
void Release(void* p) noexcept {
    if (p == nullptr) {
        return;
    }
    void* block = static_cast<char*>(p) - kHead;
    // The size has to be read before free, since it lives inside the block.
    liveBytes.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

}  // namespace

// These replacements hold for the whole program, library code included. All forms must go through
// Allocate and Release together: a block from plain malloc has no head, and Release would step
// back in front of it.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
// The sized forms ignore the size passed in, as the head already holds it.
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace stalvo::bench {
namespace {

using benchmark::Counter;

// RunReport needs a Picker, but the names asked for come from the data set itself. Being called at
// all means that a sample did not lead straight to its horse, so the setup stops with an
// exception.
class NoPicker final : public Picker {
  public:
    std::string Pick(NeighbourData&) override { throw std::logic_error("a sample was not found"); }
};

struct World {
    std::string folder;
    std::string mapPath;
    DataSet data;
    RaceMap map;
    std::vector<ShownRaces> shown;        // the blocks of the seven-race horses
    std::vector<std::string> keys;        // every beginning of every sampled name
    std::vector<std::string> fieldNames;  // 24 names spread over the horse index
    HorseWords words;
    std::string wordsPath;
    DayNumber today = 0;
};

// The benchmark functions get no argument but the state, so they reach the shared data here. It
// points at a local of Main and is valid while the benchmarks run.
World* world = nullptr;

struct PeakScope {
    PeakScope() : before(liveBytes.load()) { peakBytes.store(before); }
    double ExtraMegabytes() const {
        return static_cast<double>(peakBytes.load() - before) / (1024.0 * 1024.0);
    }
    // What the heap holds now beyond what it held before: the memory of what was made since.
    double HeldMegabytes() const {
        return static_cast<double>(liveBytes.load() - before) / (1024.0 * 1024.0);
    }
    std::size_t before;
};

// Opens the three files anew on each call, so opening them is part of the measured build.
RaceMap BuildFromFiles() {
    auto& disk = platform::DiskFiles();
    const auto chartMap = disk.OpenInput(world->folder + "CHART.MAP");
    const auto chartIndex = disk.OpenInput(world->folder + "CHART.IDX");
    const auto horseIndex = disk.OpenInput(world->folder + "HORSE.IDX");
    return BuildRaceMap({*chartMap, *chartIndex, *horseIndex}, world->today, nullptr);
}

void BuildMap(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        // Made anew in each iteration, after the previous map is gone, so one round's memory does
        // not count in the next. The largest round is reported.
        PeakScope scope;
        RaceMap map = BuildFromFiles();
        peak = std::max(peak, scope.ExtraMegabytes());
        benchmark::DoNotOptimize(map);
    }
    state.counters["peak_extra_MB"] = peak;
    state.counters["entries"] = static_cast<double>(world->map.horses.size());
}

void LoadMap(benchmark::State& state) {
    // Taken once outside the loop: the timing covers reading the map file and comparing stamps,
    // not collecting them.
    const DataSetStamps stamps = StampsOfDataSet(platform::DiskFiles(), world->folder);
    for (auto _ : state) {
        auto saved = ReadRunnerMapFile(platform::DiskFiles(), world->mapPath);
        // A file that cannot be read or belongs to other data would give a meaningless time. The
        // return also keeps file_size below from running on it.
        if (!saved || saved->stamps != stamps) {
            state.SkipWithError("the runner map file was not taken");
            return;
        }
        benchmark::DoNotOptimize(saved);
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(world->mapPath)) / (1024.0 * 1024.0);
}

// A data set replaced while the viewer runs: the worker's whole job once F3 or F4 asks, with
// Runners.map left by the set before it (its stamps another set's): the file read and refused,
// the map built, the file written again.
void ReplacedSetMap(benchmark::State& state) {
    DataSetStamps before = StampsOfDataSet(platform::DiskFiles(), world->folder);
    before[0].modifiedSeconds -= 86400;  // yesterday's CHART.IDX
    const std::string stale = FormatRunnerMapFile(world->map, before);
    for (auto _ : state) {
        state.PauseTiming();
        if (!platform::ReplaceFileWhole(world->mapPath, stale)) {
            state.SkipWithError("the stale runner map file could not be written");
            return;
        }
        state.ResumeTiming();
        RunnerMapResult result = LoadOrBuildRunnerMap(platform::DiskFiles(), world->folder,
                                                      world->mapPath, world->today, nullptr);
        if (result.source != RunnerMapResult::Source::kBuilt || !result.saved) {
            state.SkipWithError("the map was not built and saved");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}

void RecordsPass(benchmark::State& state) {
    const auto chartIndex = platform::DiskFiles().OpenInput(world->folder + "CHART.IDX");
    // RecountPeople works on this copy, made outside the timing, so world->map stays as it was for
    // the chart and records benchmarks.
    RaceMap map = world->map;
    for (auto _ : state) {
        RecountPeople(map, *chartIndex, world->today, nullptr);
        benchmark::DoNotOptimize(map);
    }
}

void ShowChart(benchmark::State& state) {
    std::size_t i = 0;
    std::size_t slot = 1;
    for (auto _ : state) {
        const ShownRaces& shown = world->shown[i];
        viewer::ChartText chart = viewer::ChartOfStart(world->data, world->map, shown, slot);
        benchmark::DoNotOptimize(chart);
        if (++slot > shown.count) {
            slot = 1;
            i = i + 1 == world->shown.size() ? 0 : i + 1;
        }
    }
}

void ShowRecords(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        auto lines = viewer::RecordsLines(world->data, world->map, world->shown[i]);
        benchmark::DoNotOptimize(lines);
        i = i + 1 == world->shown.size() ? 0 : i + 1;
    }
}

// A field of 24 horses once the runner map exists: each row's report run, its starts counted
// along its chain and its people's counts, then the table as text and every block; as of
// today, or as the horses stood on a day a year before (each chain walked past the later
// starts).
void MakeField(benchmark::State& state, bool asOf) {
    const viewer::FieldDay day = {
        DayNumberToDate(static_cast<DayNumber>(world->today - (asOf ? 365 : 0))), asOf};
    double peak = 0;
    std::int64_t blocks = 0;
    double held = 0;
    for (auto _ : state) {
        PeakScope scope;
        viewer::Field field;
        field.Make(world->data, world->map, world->fieldNames, day);
        held = std::max(held, scope.HeldMegabytes());
        const std::string text = viewer::LinesText(field.TableLines()) + field.Blocks();
        peak = std::max(peak, scope.ExtraMegabytes());
        for (const viewer::FieldRow& row : field.rows()) {
            blocks += row.block.empty() ? 0 : 1;
        }
        benchmark::DoNotOptimize(text);
    }
    state.counters["peak_extra_MB"] = peak;
    state.counters["held_MB"] = held;
    state.counters["blocks"] = Counter(static_cast<double>(blocks), Counter::kAvgIterations);
}

// A race of a shown block replayed as the field stood on its morning, as the chart window's F5
// opens it once the runner map exists: the race's facts and runners read, each runner's block
// and row made as of the race's day, its people's counts for that day from that year's races,
// then the table as text and every block. The races are every start of the sampled blocks in
// turn, so that each replay reads another year of CHART.IDX.
void ReplayRace(benchmark::State& state) {
    std::size_t i = 0;
    std::size_t slot = 1;
    double peak = 0;
    double held = 0;
    std::int64_t runners = 0;
    for (auto _ : state) {
        PeakScope scope;
        const ShownRaces& shown = world->shown[i];
        viewer::Field field;
        field.Replay(world->data, world->map,
                     viewer::ChartFactsOfStart(world->data, world->map, shown.table.Slot(slot)));
        held = std::max(held, scope.HeldMegabytes());
        const std::string text = viewer::LinesText(field.TableLines()) + field.Blocks();
        peak = std::max(peak, scope.ExtraMegabytes());
        runners += static_cast<std::int64_t>(field.rows().size());
        benchmark::DoNotOptimize(text);
        if (++slot > shown.count) {
            slot = 1;
            i = i + 1 == world->shown.size() ? 0 : i + 1;
        }
    }
    state.counters["peak_extra_MB"] = peak;
    state.counters["held_MB"] = held;
    state.counters["runners"] = Counter(static_cast<double>(runners), Counter::kAvgIterations);
}

void BuildWords(benchmark::State& state) {
    const auto horseIndex = platform::DiskFiles().OpenInput(world->folder + "HORSE.IDX");
    double peak = 0;
    for (auto _ : state) {
        std::filesystem::remove(world->wordsPath);
        PeakScope scope;
        HorseWords words =
            HorseWords::Open(platform::DiskFiles(), *horseIndex, world->wordsPath, nullptr);
        peak = std::max(peak, scope.ExtraMegabytes());
        benchmark::DoNotOptimize(words);
    }
    state.counters["file_MB"] =
        static_cast<double>(world->words.entryCount() * HorseWords::kEntrySize) / (1024.0 * 1024.0);
    state.counters["peak_extra_MB"] = peak;
}

// Asks for one key an iteration, in turn, reusing one result object. The list must not be empty,
// as keys[i] is read without a check.
void CompleteByWords(benchmark::State& state, const std::vector<std::string>& keys) {
    NameCompletions found;
    std::size_t i = 0;
    std::int64_t names = 0;
    for (auto _ : state) {
        CompleteHorseNames(world->data.horses, keys[i], found, &world->words);
        names += static_cast<std::int64_t>(found.size());
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    // kAvgIterations divides the total by the iterations, giving the mean number of names found
    // per key.
    state.counters["names"] = Counter(static_cast<double>(names), Counter::kAvgIterations);
}

// The last word of each sampled name, letter by letter: what a user types who knows only it.
std::vector<std::string> LaterWordBeginnings(const Samples& samples) {
    std::vector<std::string> keys;
    for (const std::string& name : samples.firstRunHits) {
        // For a name of blanks alone, npos + 1 wraps to 0, so the trimmed text is empty and adds
        // no keys. "SILVER DAWN" padded with blanks ends as the word "DAWN" and gives D, DA, DAW
        // and DAWN.
        const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
        const std::size_t blank = trimmed.rfind(' ');
        const std::string word = blank == std::string::npos ? trimmed : trimmed.substr(blank + 1);
        for (std::size_t n = 1; n <= word.size(); ++n) {
            keys.push_back(word.substr(0, n));
        }
    }
    return keys;
}

int Main(int argc, char** argv) {
    const auto options = StartSampledBenchmarks(argc, argv, 32, "stalvo_bench_features");
    if (!options) {
        return 2;
    }
    const std::string& data = options->data;
    const std::size_t samples = options->samples;
    World w;
    world = &w;
    w.folder = DataFolderPath(data);
    w.mapPath = (std::filesystem::temp_directory_path() /
                 ("stalvo-bench-runners-" + std::to_string(::getpid()) + ".map"))
                    .string();
    w.data.OpenAll(w.folder);
    const CalendarDate today =
        DayNumberToDate(static_cast<DayNumber>(w.data.charts.firstChartDay() + 8 * 365));
    w.today = DateToDayNumber(today);
    const Samples picked = PickSamples(w.data, samples);
    NoPicker picker;
    NeighbourData neighbours;
    for (const std::string& name : picked.sevenRaceHorses) {
        MemoryReportTarget report;
        ShownRaces shown;
        RunReport(w.data, name, today, report, picker, neighbours, &shown);
        if (shown.count > 0) {
            w.shown.push_back(shown);
        }
    }
    for (const auto* names : {&picked.firstRunHits, &picked.secondRunHits}) {
        for (const std::string& name : *names) {
            const std::size_t length = name.find_last_not_of(' ') + 1;
            for (std::size_t n = 1; n <= length; ++n) {
                w.keys.push_back(name.substr(0, n));
            }
        }
    }
    if (w.shown.empty() || w.keys.empty()) {
        std::fprintf(stderr, "stalvo_bench_features: no samples in %s\n", data.c_str());
        return 1;
    }
    std::filesystem::remove(w.mapPath);
    w.map = LoadOrBuildRunnerMap(platform::DiskFiles(), w.folder, w.mapPath, w.today, nullptr).map;
    {
        const auto horseIndex = platform::DiskFiles().OpenInput(w.folder + "HORSE.IDX");
        w.wordsPath = w.mapPath + ".words";
        std::filesystem::remove(w.wordsPath);
        w.words = HorseWords::Open(platform::DiskFiles(), *horseIndex, w.wordsPath, nullptr);
    }
    static const std::vector<std::string> laterWords = LaterWordBeginnings(picked);
    w.fieldNames = SpreadHorseNames(w.data, viewer::kFieldMostNames);

    benchmark::AddCustomContext("horses", std::to_string(w.data.horses.n1() + w.data.horses.n2()));
    benchmark::RegisterBenchmark("RunnerMap/build", BuildMap)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("RunnerMap/load_file", LoadMap)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RunnerMap/replaced_set", ReplacedSetMap)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Records/pass", RecordsPass)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Chart/show", ShowChart)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Records/window", ShowRecords)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Field/24_horses", [](benchmark::State& st) {
        MakeField(st, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Field/24_horses_as_of", [](benchmark::State& st) {
        MakeField(st, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Field/replayed_race", ReplayRace)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Words/build", BuildWords)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Words/per_key", [](benchmark::State& st) {
        CompleteByWords(st, world->keys);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Words/later_word_per_key", [](benchmark::State& st) {
        CompleteByWords(st, laterWords);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(w.mapPath);
    std::filesystem::remove(w.wordsPath);
    world = nullptr;
    return 0;
}

}  // namespace
}  // namespace stalvo::bench

int main(int argc, char** argv) {
    return stalvo::bench::Main(argc, argv);
}
