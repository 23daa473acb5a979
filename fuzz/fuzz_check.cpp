// `stalvo-data check` on any eight data files (the split of fuzz_input.h): it lists faults or
// finds none, and never throws for what the files hold. A set it finds clean must also be one
// the viewer reads without an input/output error: the pairs open, and report runs for the
// typed names (free text lines 2–4) and the first names of HORSE.IDX end in a report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/report_runs.h"
#include "tools/datatool/check.h"
#include "tools/datatool/raw_set.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("check", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static stalvo::fuzz::ScratchFolder scratch;
    const auto input = stalvo::fuzz::SplitDataSet(data, size);
    scratch.WriteDataSet(input);

    std::vector<stalvo::datatool::Fault> faults;
    try {
        const auto set = stalvo::datatool::LoadRawDataSet(scratch.DataFolder());
        faults = stalvo::datatool::CheckDataSet(set);
    } catch (const stalvo::datatool::UnreadableError&) {
        return 0;
    } catch (const std::exception& e) {
        Finding(std::string("check threw: ") + e.what());
    }
    std::ostringstream out, err;
    const int code = stalvo::datatool::RunCheck(scratch.DataFolder(), out, err);
    if (code != (faults.empty() ? 0 : 1)) {
        Finding("exit code " + std::to_string(code) + " for " + std::to_string(faults.size()) +
                " faults: " + err.str());
    }
    if (!faults.empty()) {
        return 0;
    }

    const auto lines = stalvo::fuzz::SplitLines(input.tail);
    std::vector<std::string> names(lines.begin() + (lines.empty() ? 0 : 1),
                                   lines.begin() + std::min<std::size_t>(lines.size(), 4));
    for (const auto& name : stalvo::fuzz::IndexNames(input.files[2].value_or(""), 4)) {
        names.push_back(name);
    }
    const auto outcome = stalvo::fuzz::OpenAndRun(
        scratch.DataFolder(), names, stalvo::CalendarDate{2030, 1, 1}, scratch.ReportPath());
    if (!outcome.ioError.empty()) {
        Finding("check found no fault, but " + outcome.where + " failed: " + outcome.ioError);
    }
    return 0;
}
