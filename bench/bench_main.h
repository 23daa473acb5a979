// The start every Google Benchmark program of ours shares.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace stalvo::bench {

// The checks every benchmark program makes of its command line once its own options are taken
// out: Google Benchmark's options, and a data folder. False (with a message) means exit 2.
inline bool StartBenchmarks(int& argc, char** argv, const std::string& dataFolder,
                            const char* program) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    if (dataFolder.empty()) {
        std::fprintf(stderr, "%s: give the data folder with --data=DIR\n", program);
        return false;
    }
    return true;
}

}  // namespace stalvo::bench
