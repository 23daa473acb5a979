// Faults that strike between two lookups, through the same report runs on Linux and, in the
// Windows build, under Wine: the file cut, replaced by another renamed over it, removed; the
// report file not writable; the exec folder missing; and, on Windows, a data file another
// program holds without sharing it for reading. Each lookup ends in the report or the error the
// files on disk give, and once the fault is mended the next lookup gives the report of before.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "common/io_error.h"
#include "common/platform/process.h"
#include "run_fixture.h"

namespace stalvo {
namespace {

namespace fs = std::filesystem;
using testing::FixturePath;
using testing::OpenDataSet;
using testing::ReadFile;
using testing::ScriptedPicker;
using testing::WriteFile;

constexpr const char* kName = "SAMPLE RUNNER";

// The report, or "error: <message>".
std::string Lookup(DataSet& set, const std::string& reportPath) {
    ScriptedPicker picker;
    NeighbourData neighbours;
    try {
        RunReport(set, kName, CalendarDate{2018, 10, 20}, reportPath, picker, neighbours);
    } catch (const IoError& e) {
        return std::string("error: ") + e.what();
    }
    return ReadFile(reportPath);
}

// A rename or removal the system refused. The viewer shares its open files for deleting, so
// neither system refuses one.
bool Refused(const std::function<void()>& change) {
    try {
        change();
        return false;
    } catch (const fs::filesystem_error&) {
        return true;
    }
}

// What a set opened afresh now, without a cache, reports: the files on disk.
std::string FreshLookup(const std::string& dataFolder, const std::string& reportPath) {
    DataSet fresh(platform::DiskFiles(), 0);
    try {
        fresh.OpenAll(dataFolder);
    } catch (const IoError& e) {
        return std::string("error: ") + e.what();
    }
    return Lookup(fresh, reportPath);
}

struct Fault {
    const char* name;
    std::function<bool(OpenDataSet&)> cause;  // true: the system refused the change
    std::function<void(OpenDataSet&)> mend;
    std::string during;  // the lookup after the fault; "fresh": what a fresh set reports
};

TEST(FaultsBetweenLookups, EachLookupEndsInAReportOrTheErrorAndTheMendedSetReportsAsBefore) {
    test::ScratchFolder other("stalvo-faults-other");
    datatool::BuildDataSetFromFile(FixturePath("first_day.json"), other.path());
    std::string saved;
    const Fault faults[] = {
        {"HORSE.IDX cut inside its header",
         [&](OpenDataSet& s) {
             saved = ReadFile(s.dataFolder() + "HORSE.IDX");
             fs::resize_file(s.dataFolder() + "HORSE.IDX", 20);
             return false;
         },
         [&](OpenDataSet& s) { WriteFile(s.dataFolder() + "HORSE.IDX", saved); },
         "error: Read beyond end of file"},
        {"CHART.IDX replaced by another set's, renamed over it",
         [&](OpenDataSet& s) {
             fs::copy_file(other.path() + "CHART.IDX", s.dataFolder() + "CHART.new");
             saved = ReadFile(s.dataFolder() + "CHART.IDX");
             // As stalvo-data renames a new set in: over the file, or past it while it is held.
             std::error_code error;
             platform::MoveFileOver(s.dataFolder() + "CHART.new", s.dataFolder() + "CHART.IDX",
                                    error);
             return static_cast<bool>(error);
         },
         [&](OpenDataSet& s) {
             fs::remove(s.dataFolder() + "CHART.IDX");
             WriteFile(s.dataFolder() + "CHART.IDX", saved);
         },
         "fresh"},
        {"HORSE.MAP removed",
         [&](OpenDataSet& s) {
             saved = ReadFile(s.dataFolder() + "HORSE.MAP");
             return Refused([&] { fs::remove(s.dataFolder() + "HORSE.MAP"); });
         },
         [&](OpenDataSet& s) { WriteFile(s.dataFolder() + "HORSE.MAP", saved); }, "fresh"},
        {"report file a folder",
         [](OpenDataSet& s) {
             fs::remove(s.reportPath());
             fs::create_directory(s.reportPath());
             return false;
         },
         [](OpenDataSet& s) { fs::remove(s.reportPath()); }, "error: File access denied"},
        {"exec folder missing",
         [](OpenDataSet& s) {
             fs::remove_all(fs::path(s.reportPath()).parent_path());
             return false;
         },
         [](OpenDataSet& s) { fs::create_directory(fs::path(s.reportPath()).parent_path()); },
         "error: Invalid filename"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        OpenDataSet set("sample_runner.json");
        const std::string before = Lookup(set.data, set.reportPath());
        ASSERT_EQ(before.rfind("error", 0), std::string::npos) << before;
        // A rename over or a removal of an open file is allowed on both systems. The next
        // lookup reads the files as they are then, as a set opened afresh would.
        EXPECT_FALSE(fault.cause(set));
        const std::string during = fault.during == "fresh"
                                       ? FreshLookup(set.dataFolder(), set.reportPath())
                                       : fault.during;
        EXPECT_EQ(Lookup(set.data, set.reportPath()), during.empty() ? before : during);
        fault.mend(set);
        EXPECT_EQ(Lookup(set.data, set.reportPath()), before);
    }
}

#ifdef _WIN32
// Another program holds a data file open without sharing it for reading: opening the set
// gives "File access denied" and its lookups fail, as the pair stays closed; once it lets go,
// the set opens and the lookup gives its report. While the set is open, no other program can
// take the file for itself.
TEST(FaultsBetweenLookups, AFileHeldWithoutReadSharingIsAccessDeniedUntilReleased) {
    OpenDataSet reference("sample_runner.json");
    const std::string expected = Lookup(reference.data, reference.reportPath());
    const std::string horses = reference.dataFolder() + "HORSE.IDX";
    const HANDLE held = ::CreateFileA(horses.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(held, INVALID_HANDLE_VALUE) << "the open set lets another take the file";
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    reference.data.CloseAll();

    const HANDLE holder = ::CreateFileA(horses.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DataSet set;
    try {
        set.OpenAll(reference.dataFolder());
        ADD_FAILURE() << "the set opened a file held without read sharing";
    } catch (const IoError& e) {
        EXPECT_STREQ(e.what(), "File access denied");
        EXPECT_EQ(e.fileName(), "HORSE.IDX");
    }
    EXPECT_EQ(Lookup(set, reference.reportPath()), "error: I/O error 103");
    ::CloseHandle(holder);
    // Not opened at the start, opened by the first lookup that needs it.
    EXPECT_EQ(Lookup(set, reference.reportPath()), expected);
    set.CloseAll();
}
#endif

}  // namespace
}  // namespace stalvo
