// A whole fresh process that answers one found horse's question and writes the answer to a
// file: stalvo-report writing the horse's report, against the smallest C program that asks the
// strong SQLite peer the same question and writes its rows to a file. Each iteration starts the
// program, waits for it to end and checks that it succeeded; the names are seven-race horses
// picked from the data set, taken in turn.
//
//   stalvo_bench_process --data=DIR --peer=FILE --report-program=PATH --peer-program=PATH
//                        [--folder=DIR] [--samples=N] [benchmark flags]
//
// Both programs write into DIR (default: the system's temporary folder), each its own file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_main.h"
#include "bench/sqlite_peer.h"

extern char** environ;

namespace stalvo::bench {
namespace {

struct Options {
    std::string data;
    std::string peer;
    std::string reportProgram;
    std::string peerProgram;
    std::string folder;
    std::size_t samples = 16;
};

struct World {
    std::vector<std::string> names;  // as typed and as the database holds them
    Options options;
    std::string scratch;
};

World* world = nullptr;

// Runs `argv` with standard output on /dev/null and returns its exit status (-1: a signal).
int RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Run(benchmark::State& state, bool ours) {
    const Options& o = world->options;
    const std::string out = world->scratch + (ours ? "/F1Memo.txt" : "/peer.txt");
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = world->names[i];
        const int status =
            ours ? RunProcess({o.reportProgram, "--data", o.data, "--report", out, name})
                 : RunProcess({o.peerProgram, o.peer, name, out});
        if (status != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        i = i + 1 == world->names.size() ? 0 : i + 1;
    }
}

Options ParseOptions(int& argc, char** argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](std::string_view prefix, std::string& into) {
            if (!arg.starts_with(prefix)) {
                return false;
            }
            into = arg.substr(prefix.size());
            return true;
        };
        std::string samples;
        if (value("--data=", options.data) || value("--peer=", options.peer) ||
            value("--report-program=", options.reportProgram) ||
            value("--peer-program=", options.peerProgram) || value("--folder=", options.folder)) {
            continue;
        }
        if (value("--samples=", samples)) {
            options.samples = std::stoul(samples);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

int Main(int argc, char** argv) {
    World w;
    w.options = ParseOptions(argc, argv);
    if (!StartBenchmarks(argc, argv, w.options.data, "stalvo_bench_process")) {
        return 2;
    }
    if (w.options.peer.empty() || w.options.reportProgram.empty() ||
        w.options.peerProgram.empty()) {
        std::fprintf(stderr,
                     "stalvo_bench_process: give --peer=FILE, --report-program=PATH and "
                     "--peer-program=PATH\n");
        return 2;
    }
    {
        DataSet data;
        data.OpenAll(DataFolderPath(w.options.data));
        for (const std::string& name : PickSamples(data, w.options.samples).sevenRaceHorses) {
            w.names.push_back(PeerName(name));
        }
    }
    if (w.names.empty()) {
        std::fprintf(stderr, "stalvo_bench_process: no seven-race horses in %s\n",
                     w.options.data.c_str());
        return 1;
    }
    const std::filesystem::path base = w.options.folder.empty()
                                           ? std::filesystem::temp_directory_path()
                                           : std::filesystem::path(w.options.folder);
    const auto scratch = base / ("stalvo-bench-process-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    w.scratch = scratch.string();
    world = &w;
    benchmark::AddCustomContext("folder", base.string());
    benchmark::RegisterBenchmark("Process/stalvo_report",
                                 [](benchmark::State& st) { Run(st, true); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Process/sqlite_c", [](benchmark::State& st) { Run(st, false); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch);
    world = nullptr;
    return 0;
}

}  // namespace
}  // namespace stalvo::bench

int main(int argc, char** argv) {
    try {
        return stalvo::bench::Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stalvo_bench_process: %s\n", e.what());
        return 1;
    }
}
