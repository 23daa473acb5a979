// The start every Google Benchmark program of ours shares.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The options of a program that samples a data set's names: --data=DIR and --samples=N (default
// `samples`) taken out of the command line, the rest checked as StartBenchmarks does. Nothing
// means exit 2.
struct SampledOptions {
    std::string data;
    std::size_t samples = 0;
};
inline std::optional<SampledOptions> StartSampledBenchmarks(int argc, char** argv,
                                                            std::size_t samples,
                                                            const char* program) {
    SampledOptions options{{}, samples};
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--data=")) {
            options.data = std::string(arg.substr(7));
        } else if (arg.starts_with("--samples=")) {
            options.samples = std::stoul(std::string(arg.substr(10)));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    if (!StartBenchmarks(restCount, rest.data(), options.data, program)) {
        return std::nullopt;
    }
    return options;
}

}  // namespace stalvo::bench
