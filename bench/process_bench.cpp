// A whole fresh process that answers one found horse's question and writes the answer to a
// file: stalvo-report writing the horse's report, against the smallest C programs that ask the
// SQLite peers (normalised, flat, flat opened immutable) and the LMDB floor the same question
// and write their rows to a file. Each iteration starts the program, waits for it to end and
// checks that it succeeded; the names are seven-race horses picked from the data set, taken in
// turn. Before measuring, every peer program must write the same rows for every name.
//
//   stalvo_bench_process --data=DIR --peer=FILE --report-program=PATH --peer-program=PATH
//                        --lmdb-program=PATH [--folder=DIR] [--samples=N] [benchmark flags]
//
// FILE is the normalised peer; the flat one and the LMDB file lie next to it, as
// stalvo_bench_core makes them. Every program writes into DIR (default: the system's temporary
// folder), each its own file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    std::string lmdbProgram;
    std::string folder;
    std::size_t samples = 16;
};

struct World {
    std::vector<std::string> names;  // as typed and as the database holds them
    Options options;
    std::string scratch;
    std::string flat;  // the flat peer and the LMDB file next to the normalised one
    std::string lmdb;
};

enum class Program { stalvo, normalised, flat, immutable, lmdb };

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

std::vector<std::string> Command(Program program, const std::string& name, const std::string& out) {
    const Options& o = world->options;
    switch (program) {
        case Program::stalvo:
            return {o.reportProgram, "--data", o.data, "--report", out, name};
        case Program::normalised:
            return {o.peerProgram, o.peer, name, out};
        case Program::flat:
            return {o.peerProgram, "--flat", world->flat, name, out};
        case Program::immutable:
            return {o.peerProgram, "--immutable", world->flat, name, out};
        case Program::lmdb:
            return {o.lmdbProgram, world->lmdb, name, out};
    }
    return {};
}

std::string OutputOf(Program program) {
    return world->scratch + "/out" + std::to_string(static_cast<int>(program)) + ".txt";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every peer program must write what the normalised one writes.
void CheckPeersAgree() {
    for (const std::string& name : world->names) {
        std::string first;
        for (Program p : {Program::normalised, Program::flat, Program::immutable, Program::lmdb}) {
            if (RunProcess(Command(p, name, OutputOf(p))) != 0) {
                throw std::runtime_error(Command(p, name, "")[0] + " failed for " + name);
            }
            const std::string text = ReadAll(OutputOf(p));
            if (p == Program::normalised) {
                first = text;
            } else if (text != first) {
                throw std::runtime_error("the peer programs differ for " + name);
            }
        }
    }
}

void Run(benchmark::State& state, Program program) {
    const std::string out = OutputOf(program);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& name = world->names[i];
        const int status = RunProcess(Command(program, name, out));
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
            value("--peer-program=", options.peerProgram) ||
            value("--lmdb-program=", options.lmdbProgram) || value("--folder=", options.folder)) {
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
        w.options.peerProgram.empty() || w.options.lmdbProgram.empty()) {
        std::fprintf(stderr,
                     "stalvo_bench_process: give --peer=FILE, --report-program=PATH, "
                     "--peer-program=PATH and --lmdb-program=PATH\n");
        return 2;
    }
    {
        std::filesystem::path peer = w.options.peer;
        const std::string stem = peer.stem().string();
        w.flat = std::filesystem::path(peer).replace_filename(stem + "-flat.sqlite").string();
        w.lmdb = std::filesystem::path(peer).replace_filename(stem + "-lmdb.mdb").string();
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
    CheckPeersAgree();
    benchmark::AddCustomContext("folder", base.string());
    const std::pair<const char*, Program> programs[] = {
        {"Process/stalvo_report", Program::stalvo},
        {"Process/sqlite_c", Program::normalised},
        {"Process/sqlite_flat_c", Program::flat},
        {"Process/sqlite_immutable_c", Program::immutable},
        {"Process/lmdb_c", Program::lmdb}};
    for (const auto& [name, program] : programs) {
        benchmark::RegisterBenchmark(
            name, [program = program](benchmark::State& st) { Run(st, program); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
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
