// What the data-set fuzzers do with one input: the pairs opened as the main window opens
// them, then the report runs its free text asks for. Whether the files lie on disk or in
// memory, the same input must give the same outcomes.
//
// The free text after the files (fuzz_input.h): line 1 today's date (YYYY-MM-DD; anything else
// is hashed into a day), lines 2–4 the names typed, the rest the picks, taken in turn by every
// run that opens the picker: "#L" picks picker line L (0–14), "#L,O" first scrolls the list to
// offset O (−8 … 8), any other text is taken as the picked line itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/day_number.h"
#include "common/platform/memory_files.h"
#include "data/data_set.h"
#include "fuzz/fuzz_input.h"
#include "viewer/run/run_report.h"

namespace stalvo::fuzz {

// Blocks of the data set's cache in the fuzzers: few, so that blocks are given up and read
// again within one run.
inline constexpr std::size_t kFuzzCacheBlocks = 6;

// The folder the in-memory files are put in.
inline constexpr const char* kMemoryFolder = "/fuzz/Data/";

// The present files of `input` as files of `folder` (ending in its separator).
void PutDataSet(platform::MemoryFiles& files, const std::string& folder, const DataSetInput& input);

struct RunScript {
    CalendarDate today;
    std::vector<std::string> names;
    std::vector<std::string> picks;
};

RunScript ScriptFrom(std::string_view freeText);

struct Outcome {
    enum class Kind { kDone, kIoError, kGaveUp, kNoReport };
    Kind kind = Kind::kDone;
    std::string text;  // the report, or the error's message
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The opening first (kDone or kIoError), then one outcome per name. A run writes through
// `target`; `report` then gives what it wrote (nullopt: nothing, a kNoReport). The picker
// giving up after 8 picks in a run is the user's doing (kGaveUp), not an outcome of the data.
std::vector<Outcome> RunAll(DataSet& set, const std::string& folder, const RunScript& script,
                            ReportTarget& target,
                            const std::function<std::optional<std::string>()>& report);

// Empty when every outcome is allowed: a report that is empty or one well-formed block, or the
// input/output error. Otherwise what is wrong.
std::string CheckOutcomes(const std::vector<Outcome>& outcomes);

// A short account of the outcomes, for a finding's message.
std::string Describe(const std::vector<Outcome>& outcomes);

}  // namespace stalvo::fuzz
