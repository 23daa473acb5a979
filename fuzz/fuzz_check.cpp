// `stalvo-data check` on any eight data files (the split of fuzz_input.h), held in memory: it
// lists faults or finds none, and never throws for what the files hold. A set it finds clean
// must also be one the viewer reads without an input/output error: the pairs open, and report
// runs for the typed names (free text lines 2–4) and the first names of HORSE.IDX end in a
// report. (fuzz_data_set_files checks the same from the files on disk, exit code included.)
#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "common/platform/memory_files.h"
#include "data/data_set.h"
#include "fuzz/data_set_runs.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/raw_input.h"
#include "fuzz/report_runs.h"
#include "tools/datatool/check.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("check", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stalvo;
    const auto input = fuzz::SplitDataSet(data, size);
    try {
        if (!datatool::CheckDataSet(fuzz::RawSetFrom(input)).empty()) {
            return 0;
        }
    } catch (const std::exception& e) {
        Finding(std::string("check threw: ") + e.what());
    }

    const auto lines = fuzz::SplitLines(input.tail);
    std::vector<std::string> names(lines.begin() + (lines.empty() ? 0 : 1),
                                   lines.begin() + std::min<std::size_t>(lines.size(), 4));
    for (const auto& name : fuzz::IndexNames(input.files[2].value_or(""), 4)) {
        names.push_back(name);
    }
    platform::MemoryFiles files;
    fuzz::PutDataSet(files, fuzz::kMemoryFolder, input);
    DataSet set(files, fuzz::kFuzzCacheBlocks);
    MemoryReportTarget report;
    const auto outcome =
        fuzz::OpenAndRun(set, fuzz::kMemoryFolder, names, CalendarDate{2030, 1, 1}, report);
    if (!outcome.ioError.empty()) {
        Finding("check found no fault, but " + outcome.where + " failed: " + outcome.ioError);
    }
    return 0;
}
