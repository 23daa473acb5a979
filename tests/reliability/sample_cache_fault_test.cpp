// The data set's two caches across faults of its files while they stay open: the chart
// search's sample cache of CHART.MAP records, and the block cache under every record file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

namespace fs = std::filesystem;
using fuzz::DataFileNames;
using fuzz::ReadWholeFile;
using fuzz::WriteWholeFile;

// The report for `name`, "picker" for a name not on file, or "error: <message> <file>".
std::string Lookup(DataSet& set, const std::string& name, const std::string& report) {
    struct GaveUp {};
    class NoPick final : public Picker {
        std::string Pick(NeighbourData&) override { throw GaveUp{}; }
    } picker;
    NeighbourData neighbours;
    try {
        RunReport(set, name, CalendarDate{2024, 1, 20}, report, picker, neighbours);
    } catch (const IoError& e) {
        return std::string("error: ") + e.what() + " " + e.file_name();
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

// A set read through the block cache must give, run for run, what the same set read straight
// from its files gives when the files change between two runs: the current report or the
// current error, never a stale record.
TEST(BlockCacheFaults, EveryChangeBetweenRunsGivesWhatTheFilesGiveNow) {
    test::ScratchFolder scratch("stalvo-cache-faults");
    const std::string data = scratch.path() + "Data/";
    const std::string other = scratch.path() + "Other/";
    const datatool::Source source = datatool::Synthesize({.horses = 1500, .seed = 5});
    datatool::WriteDataSet(source, data);
    datatool::WriteDataSet(datatool::Synthesize({.horses = 1500, .seed = 6}), other);
    std::vector<std::string> saved;
    for (const char* name : DataFileNames()) {
        saved.push_back(ReadWholeFile(data + name).value());
    }
    std::vector<std::string> names = {"NO SUCH HORSE"};
    for (std::size_t i = 0; i < source.horses.size() && names.size() < 7; i += 211) {
        names.push_back(source.horses[i].name);
    }

    const struct {
        const char* what;
        std::function<void(const std::string& path, const std::string& otherPath)> change;
    } changes[] = {
        {"unchanged", [](const std::string&, const std::string&) {}},
        {"cut below a cached block",
         [](const std::string& path, const std::string&) {
             fs::resize_file(path, fs::file_size(path) / 3);
         }},
        {"written over with other bytes of the same size",
         [](const std::string& path, const std::string& otherPath) {
             std::string bytes = ReadWholeFile(otherPath).value();
             bytes.resize(fs::file_size(path), '\x5A');
             WriteWholeFile(path, bytes);
         }},
        {"replaced by another file of the same size",
         [](const std::string& path, const std::string& otherPath) {
             std::string bytes = ReadWholeFile(otherPath).value();
             bytes.resize(fs::file_size(path), '\x5A');
             WriteWholeFile(path + ".new", bytes);
             fs::rename(path + ".new", path);
         }},
        {"extended",
         [](const std::string& path, const std::string&) {
             std::string bytes = ReadWholeFile(path).value();
             bytes += std::string(5000, '\x11');
             WriteWholeFile(path, bytes);
         }},
        {"removed", [](const std::string& path, const std::string&) { fs::remove(path); }},
        {"made a folder",
         [](const std::string& path, const std::string&) {
             fs::remove(path);
             fs::create_directory(path);
         }},
    };

    for (std::size_t f = 0; f < DataFileNames().size(); ++f) {
        const std::string file = DataFileNames()[f];
        for (const auto& change : changes) {
            SCOPED_TRACE(file + " " + change.what);
            for (std::size_t i = 0; i < saved.size(); ++i) {
                const std::string path = data + DataFileNames()[i];
                if (fs::is_directory(path)) {
                    fs::remove(path);
                }
                WriteWholeFile(path, saved[i]);
            }
            auto cached = std::make_unique<DataSet>();
            auto straight = std::make_unique<DataSet>(platform::DiskFiles(), 0);
            cached->OpenAll(data);
            straight->OpenAll(data);
            for (const std::string& name : names) {
                ASSERT_EQ(Lookup(*cached, name, scratch / "cached.txt"),
                          Lookup(*straight, name, scratch / "straight.txt"))
                    << name;
            }
            const std::uint64_t warm = cached->system_read_count();
            change.change(data + file, other + file);
            for (const std::string& name : names) {
                EXPECT_EQ(Lookup(*cached, name, scratch / "cached.txt"),
                          Lookup(*straight, name, scratch / "straight.txt"))
                    << name;
            }
            if (std::string(change.what) == "unchanged") {
                // The same lookups again: every block is held, no file is read.
                EXPECT_EQ(cached->system_read_count(), warm);
            }
        }
    }
}

}  // namespace
}  // namespace stalvo
