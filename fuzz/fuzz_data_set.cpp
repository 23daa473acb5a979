// Any eight data files, held in memory, opened as the main window opens them, and a few report
// runs through them (data_set_runs.h). The only allowed outcomes are a report or the
// input/output error. No byte touches the disk: the files and the report stay in memory
// (fuzz_data_set_files takes the same inputs through real files).
#include <cstdint>
#include <exception>
#include <string>

#include "common/platform/memory_files.h"
#include "data/data_set.h"
#include "fuzz/data_set_runs.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stalvo;
    const auto input = fuzz::SplitDataSet(data, size);
    platform::MemoryFiles files;
    fuzz::PutDataSet(files, fuzz::kMemoryFolder, input);
    try {
        DataSet set(files, fuzz::kFuzzCacheBlocks);
        MemoryReportTarget target;
        const auto outcomes = fuzz::RunAll(set, fuzz::kMemoryFolder, fuzz::ScriptFrom(input.tail),
                                           target, [&target] { return target.text(); });
        if (std::string error = fuzz::CheckOutcomes(outcomes); !error.empty()) {
            fuzz::ReportFinding("data-set", error);
        }
    } catch (const std::exception& e) {
        fuzz::ReportFinding(
            "data-set", std::string("exception other than the input/output error: ") + e.what());
    }
    return 0;
}
