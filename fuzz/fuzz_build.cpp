// `stalvo-data build` on any JSON text: a source error that names the item, or a data set.
// A set built from a source that is not meant to be bad (below) must be one that
// `check` finds clean and that the viewer reads without an input/output error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "data/data_set.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/report_runs.h"
#include "tools/datatool/check.h"
#include "tools/datatool/source.h"
#include "tools/datatool/writer.h"

namespace {

using namespace stalvo;

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("build", what);
}

// Overrides, and a set without any race in CHART.MAP (its first date is missing, which the
// tests of FirstChartDate build on purpose).
bool MeantToBeBad(const datatool::Source& source) {
    bool raceInMap = false;
    for (const auto& race : source.races) {
        raceInMap = raceInMap || race.inMap;
    }
    if (!raceInMap) {
        return true;
    }
    for (const auto& horse : source.horses) {
        if (horse.latest) {
            return true;
        }
    }
    for (const auto& race : source.races) {
        if (!race.inMap) {
            return true;
        }
        for (const auto& entry : race.entries) {
            if (entry.previous) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFolder scratch;
    const std::string json(reinterpret_cast<const char*>(data), size);
    datatool::Source source;
    try {
        source = datatool::ParseSource(json);
        datatool::WriteDataSet(source, scratch.DataFolder());
    } catch (const datatool::SourceError& e) {
        if (std::string(e.what()).empty()) {
            Finding("a source error without a message");
        }
        return 0;
    } catch (const std::exception& e) {
        Finding(std::string("exception other than a source error: ") + e.what());
    }
    if (MeantToBeBad(source)) {
        return 0;
    }

    std::ostringstream out, err;
    if (datatool::RunCheck(scratch.DataFolder(), out, err) != 0) {
        Finding("check finds faults in a set built from a plain source:\n" + out.str() + err.str());
    }
    std::vector<std::string> names;
    for (const auto& horse : source.horses) {
        if (names.size() < 4) {
            names.push_back(horse.name);
        }
    }
    names.push_back("ZZZ NOT ON FILE");
    ReportFileTarget report(scratch.ReportPath());
    auto set = std::make_unique<DataSet>();
    const auto outcome =
        fuzz::OpenAndRun(*set, scratch.DataFolder(), names, CalendarDate{2030, 1, 1}, report);
    if (!outcome.ioError.empty()) {
        Finding("a built set fails in the viewer: " + outcome.where + ": " + outcome.ioError);
    }
    return 0;
}
