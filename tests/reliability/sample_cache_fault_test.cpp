// The chart search's sample cache across a fault of CHART.MAP while the pair stays open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "data/data_set.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/synth.h"
#include "tools/datatool/writer.h"
#include "viewer/run/run_report.h"

namespace stalvo {
namespace {

using fuzz::ReadWholeFile;
using fuzz::WriteWholeFile;

// The report for `name`, or "error: <message>"; a name that is not found gives up at once.
std::string Lookup(DataSet& set, const std::string& name, const std::string& report) {
    struct GaveUp {};
    class NoPick final : public Picker {
        std::string Pick(NeighbourData&) override { throw GaveUp{}; }
    } picker;
    NeighbourData neighbours;
    try {
        RunReport(set, name, CalendarDate{2024, 1, 20}, report, picker, neighbours);
    } catch (const IoError& e) {
        return std::string("error: ") + e.what();
    } catch (const GaveUp&) {
        return "picker";
    }
    return ReadWholeFile(report).value_or("no report file");
}

// The chart search keeps copies of CHART.MAP records at every 128th position, filled when a
// search first passes there. Records read while the file held other bytes must not outlive
// the fault: after the mend the lookups give the reports of a freshly opened set.
TEST(RunFaults, ChartKeysReadDuringAFaultAreNotServedAfterTheMend) {
    test::ScratchFolder scratch("stalvo-run-faults");
    const std::string data = scratch.path() + "Data/";
    const std::string other = scratch.path() + "Other/";
    const std::string report = scratch.path() + "F1Memo.txt";
    const datatool::Source source = datatool::Synthesize({.horses = 1500, .seed = 3});
    datatool::WriteDataSet(source, data);
    // An older data set, whose keys all sort before those of the set that is open.
    datatool::WriteDataSet(
        datatool::Synthesize({.horses = 1500, .seed = 4, .end = DateToDayNumber(1999, 12, 31)}),
        other);
    const std::string saved = ReadWholeFile(data + "CHART.MAP").value();

    std::vector<std::string> names;
    std::vector<std::string> fresh;
    {
        auto reference = std::make_unique<DataSet>();
        reference->OpenAll(data);
        for (std::size_t i = 0; i < source.horses.size() && names.size() < 12; i += 97) {
            names.push_back(source.horses[i].name);
            fresh.push_back(Lookup(*reference, names.back(), report));
        }
    }

    auto set = std::make_unique<DataSet>();
    set->OpenAll(data);
    WriteWholeFile(data + "CHART.MAP", ReadWholeFile(other + "CHART.MAP").value());
    for (const std::string& name : names) {
        Lookup(*set, name, report);
    }
    WriteWholeFile(data + "CHART.MAP", saved);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Lookup(*set, names[i], report), fresh[i]) << names[i];
    }
}

}  // namespace
}  // namespace stalvo
