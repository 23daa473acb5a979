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
        return std::string("error: ") + e.what() + " " + e.fileName();
    } catch (const GaveUp&) {
        return "picker";
    }
    return ReadWholeFile(report).value_or("no report file");
}

// The same lookup by a set opened afresh now, without a cache: what the files on disk give.
std::string FreshLookup(const std::string& data, const std::string& name,
                        const std::string& report) {
    DataSet fresh(platform::DiskFiles(), 0);
    try {
        fresh.OpenAll(data);
    } catch (const IoError& e) {
        return std::string("error: ") + e.what() + " " + e.fileName();
    }
    return Lookup(fresh, name, report);
}

// What the open set's lookup must give, given the fresh set's: the same, a fault of a file the
// lookup does not read (a name not on file reads neither the jockeys' nor the trainers' files)
// included, as opening the set now would fail on it.
std::string Expected(const std::string& fresh, const std::string&) {
    return fresh;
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
        {"replaced by the other set's file, renamed over it",
         [](const std::string& path, const std::string& otherPath) {
             fs::copy_file(otherPath, path + ".new");
             fs::rename(path + ".new", path);
         }},
        {"removed and made again from the other set's file",
         [](const std::string& path, const std::string& otherPath) {
             fs::remove(path);
             fs::copy_file(otherPath, path);
         }},
        {"written over in place, its size and modification time put back",
         [](const std::string& path, const std::string& otherPath) {
             const auto written = fs::last_write_time(path);
             std::string bytes = ReadWholeFile(otherPath).value();
             bytes.resize(fs::file_size(path), '\x5A');
             WriteWholeFile(path, bytes);
             fs::last_write_time(path, written);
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
            cached->OpenAll(data);
            for (const std::string& name : names) {
                ASSERT_EQ(Lookup(*cached, name, scratch / "cached.txt"),
                          FreshLookup(data, name, scratch / "fresh.txt"))
                    << name;
            }
            const std::uint64_t warm = cached->systemReadCount();
            change.change(data + file, other + file);
            for (const std::string& name : names) {
                EXPECT_EQ(Lookup(*cached, name, scratch / "cached.txt"),
                          Expected(FreshLookup(data, name, scratch / "fresh.txt"), name))
                    << name;
            }
            if (std::string(change.what) == "unchanged") {
                // The same lookups again: every block is held, no file is read.
                EXPECT_EQ(cached->systemReadCount(), warm);
            }
        }
    }
}

// A whole set put in place of the open one, file by file or as a new folder renamed in place of
// the data folder: the next lookups give what the new set gives.
TEST(BlockCacheFaults, AWholeSetRenamedInIsWhatTheNextLookupsShow) {
    const struct {
        const char* what;
        std::function<void(const std::string& data, const std::string& other)> change;
    } changes[] = {
        {"each file renamed over",
         [](const std::string& data, const std::string& other) {
             for (const char* file : DataFileNames()) {
                 fs::copy_file(other + file, data + file + ".new");
                 fs::rename(data + file + ".new", data + file);
             }
         }},
        {"the folder renamed aside and another renamed in",
         [](const std::string& data, const std::string& other) {
             const std::string folder = data.substr(0, data.size() - 1);
             fs::rename(folder, folder + ".old");
             fs::copy(other, folder);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        test::ScratchFolder scratch("stalvo-cache-faults");
        const std::string data = scratch.path() + "Data/";
        const std::string other = scratch.path() + "Other/";
        const datatool::Source source = datatool::Synthesize({.horses = 600, .seed = 7});
        const datatool::Source newer = datatool::Synthesize({.horses = 900, .seed = 8});
        datatool::WriteDataSet(source, data);
        datatool::WriteDataSet(newer, other);
        const std::vector<std::string> names = {source.horses[5].name, newer.horses[7].name,
                                                "NO SUCH HORSE"};
        auto cached = std::make_unique<DataSet>();
        cached->OpenAll(data);
        const std::string before = Lookup(*cached, names[0], scratch / "cached.txt");
        ASSERT_EQ(before, FreshLookup(data, names[0], scratch / "fresh.txt"));
        change.change(data, other);
        for (const std::string& name : names) {
            EXPECT_EQ(Lookup(*cached, name, scratch / "cached.txt"),
                      FreshLookup(data, name, scratch / "fresh.txt"))
                << name;
        }
        EXPECT_NE(Lookup(*cached, names[1], scratch / "cached.txt").find(names[1]),
                  std::string::npos)
            << "the new set's horse is found";
    }
}

}  // namespace
}  // namespace stalvo
