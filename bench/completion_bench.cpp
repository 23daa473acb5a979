// The suggestions under the name box, measured on one data set: one search per key as a user
// types a name letter by letter, and the one-letter case, which walks the furthest.
//
//   stalvo_bench_completion --data=DIR [--samples=N] [benchmark flags]
//
// Each benchmark reports, per search, the HORSE.IDX records read and the heap allocations made
// (operator new is counted in this program).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_main.h"
#include "data/name_completion.h"
#include "tests/support/alloc_count.h"

namespace stalvo::bench {
namespace {

using benchmark::Counter;

struct World {
    DataSet data;
    std::vector<std::string> keys;  // every beginning of every sampled name, as typed
};

World* world = nullptr;

// What a user types on the way to each sampled name: "M", "MI", "MID", … up to the whole name.
std::vector<std::string> TypedBeginnings(const Samples& samples) {
    std::vector<std::string> keys;
    for (const auto* names : {&samples.firstRunHits, &samples.secondRunHits}) {
        for (const std::string& name : *names) {
            const std::size_t length = name.find_last_not_of(' ') + 1;
            for (std::size_t n = 1; n <= length; ++n) {
                keys.push_back(name.substr(0, n));
            }
        }
    }
    return keys;
}

void CompleteOver(benchmark::State& state, const std::vector<std::string>& keys) {
    Horses& horses = world->data.horses;
    NameCompletions found;
    const std::uint64_t readsBefore = horses.indexFile().readCount();
    const std::uint64_t allocationsBefore = testing_support::AllocationCount();
    std::size_t i = 0;
    std::int64_t names = 0;
    for (auto _ : state) {
        CompleteHorseNames(horses, keys[i], found);
        names += static_cast<std::int64_t>(found.size());
        benchmark::DoNotOptimize(found);
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    const auto avg = [](double v) { return Counter(v, Counter::kAvgIterations); };
    state.counters["horse_reads"] =
        avg(static_cast<double>(horses.indexFile().readCount() - readsBefore));
    state.counters["allocs"] =
        avg(static_cast<double>(testing_support::AllocationCount() - allocationsBefore));
    state.counters["names"] = avg(static_cast<double>(names));
}

std::vector<std::string> OneLetterKeys() {
    std::vector<std::string> keys;
    for (char c = 'A'; c <= 'Z'; ++c) {
        keys.emplace_back(1, c);
    }
    return keys;
}

int Main(int argc, char** argv) {
    const auto options = StartSampledBenchmarks(argc, argv, 64, "stalvo_bench_completion");
    if (!options) {
        return 2;
    }
    const std::string& data = options->data;
    const std::size_t samples = options->samples;
    World w;
    world = &w;
    w.data.OpenAll(DataFolderPath(data));
    w.keys = TypedBeginnings(PickSamples(w.data, samples));
    if (w.keys.empty()) {
        std::fprintf(stderr, "stalvo_bench_completion: no horses in %s\n", data.c_str());
        return 1;
    }
    benchmark::AddCustomContext("horses", std::to_string(w.data.horses.n1() + w.data.horses.n2()));
    benchmark::RegisterBenchmark("CompleteHorseNames/per_key", [](benchmark::State& st) {
        CompleteOver(st, world->keys);
    })->Unit(benchmark::kMicrosecond);
    static const std::vector<std::string> oneLetter = OneLetterKeys();
    benchmark::RegisterBenchmark("CompleteHorseNames/one_letter", [](benchmark::State& st) {
        CompleteOver(st, oneLetter);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    world = nullptr;
    return 0;
}

}  // namespace
}  // namespace stalvo::bench

int main(int argc, char** argv) {
    return stalvo::bench::Main(argc, argv);
}
