// A realistic, deterministic data set for demos, tests and benchmarks: race cards at many
// tracks over several years up to an end date, fields of 5 to 12, careers with layoffs and
// trainer changes, sprints and routes on dirt and turf, every class kind, jockeys and trainers
// with some codes unnamed, names with apostrophes, hyphens and full stops, both runs of both
// indexes in use. The same options always give the same source, on every platform.
#pragma once

#include <cstdint>

#include "common/day_number.h"
#include "tools/cli/progress.h"
#include "tools/datatool/source.h"

namespace stalvo::datatool {

struct SynthOptions {
    std::uint32_t horses = 1000;  // 1 … 524,287
    std::uint64_t seed = 1;
    DayNumber end = 18295;  // 2023-12-31
};

// Throws SourceError for options outside the format's limits.
void CheckSynthOptions(const SynthOptions& options);

// Checks the options and makes the set (SourceError for options outside the limits).
Source Synthesize(const SynthOptions& options);
// The same, showing its progress.
Source Synthesize(const SynthOptions& options, cli::Progress& progress);

}  // namespace stalvo::datatool
