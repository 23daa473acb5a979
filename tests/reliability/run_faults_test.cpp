// Faults that strike between two lookups while the data files stay open, at the level of the
// report run (the viewer's own tests drive the same through its windows): every run gives what
// the files on disk give (a set opened afresh is the judge), and once the fault is mended the
// next run gives the report it gave before, without opening the set again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "common/layout.h"
#include "data/data_set.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/source.h"
#include "tools/datatool/writer.h"
#include "viewer/run/run_report.h"

namespace stalvo {
namespace {

namespace fs = std::filesystem;
using fuzz::DataFileNames;
using fuzz::ReadWholeFile;
using fuzz::WriteWholeFile;

std::string Source(const std::string& relative) {
    return std::string(STALVO_SOURCE_DIR) + "/" + relative;
}

// Picks the middle line once; a second opening of the picker ends the run as the user would,
// by giving up on it.
class OnePick final : public Picker {
  public:
    struct GaveUp {};
    std::string Pick(NeighbourData& data) override {
        if (picks_++ > 0) {
            throw GaveUp{};
        }
        return data.LineText(kPickerMiddleLine);
    }

  private:
    int picks_ = 0;
};

// The report for `name`, or "error: <message>".
std::string Lookup(DataSet& set, const std::string& name, const std::string& report) {
    OnePick picker;
    NeighbourData neighbours;
    try {
        RunReport(set, name, CalendarDate{2018, 10, 20}, report, picker, neighbours);
    } catch (const IoError& e) {
        return std::string("error: ") + e.what();
    } catch (const OnePick::GaveUp&) {
        return "gave up in the picker";
    }
    return ReadWholeFile(report).value_or("no report file");
}

// The same lookup by a set opened afresh now, without a cache: what the files on disk say.
std::string FreshLookup(const std::string& folder, const std::string& name,
                        const std::string& report) {
    DataSet fresh(platform::DiskFiles(), 0);
    try {
        fresh.OpenAll(folder);
    } catch (const IoError& e) {
        return std::string("error: ") + e.what();
    }
    return Lookup(fresh, name, report);
}

struct Sets {
    test::ScratchFolder scratch{"stalvo-run-faults"};
    std::string data = scratch.path() + "Data/";
    std::string other = scratch.path() + "Other/";
    std::string saved = scratch.path() + "Saved/";
    std::string report = scratch.path() + "F1Memo.txt";

    Sets() {
        datatool::BuildDataSetFromFile(Source("tests/reliability/fixtures/faults.json"), data);
        datatool::BuildDataSetFromFile(Source("tests/fixtures/twelve_races.json"), other);
        fs::create_directories(saved);
        for (const char* file : DataFileNames()) {
            fs::copy_file(data + file, saved + file);
        }
    }
};

// Each lookup after a change gives what a set opened afresh then gives, whether the files were
// renamed in, removed, written in place or cut; once mended, the set reports as before.
TEST(RunFaults, DataFilesChangedBetweenLookupsAndMended) {
    using Change = std::function<void(const Sets&, const std::string& file)>;
    struct Case {
        const char* what;
        Change cause;
    };
    const Case cases[] = {
        {"removed", [](const Sets& s, const std::string& f) { fs::remove(s.data + f); }},
        {"removed and made again",
         [](const Sets& s, const std::string& f) {
             fs::remove(s.data + f);
             WriteWholeFile(s.data + f, ReadWholeFile(s.other + f).value());
         }},
        {"replaced by another file renamed over it",
         [](const Sets& s, const std::string& f) {
             fs::copy_file(s.other + f, s.data + f + ".new");
             fs::rename(s.data + f + ".new", s.data + f);
         }},
        {"overwritten in place by another set's file",
         [](const Sets& s, const std::string& f) {
             WriteWholeFile(s.data + f, ReadWholeFile(s.other + f).value());
         }},
        {"overwritten in place, its size and modification time put back",
         [](const Sets& s, const std::string& f) {
             const auto written = fs::last_write_time(s.data + f);
             std::string bytes = ReadWholeFile(s.data + f).value();
             const std::string other = ReadWholeFile(s.other + f).value();
             std::copy_n(other.begin(), std::min(other.size(), bytes.size()), bytes.begin());
             WriteWholeFile(s.data + f, bytes);
             fs::last_write_time(s.data + f, written);
         }},
        {"cut to zero bytes in place",
         [](const Sets& s, const std::string& f) { fs::resize_file(s.data + f, 0); }},
        {"cut inside its last record",
         [](const Sets& s, const std::string& f) {
             fs::resize_file(s.data + f, fs::file_size(s.data + f) - 1);
         }},
    };
    for (const char* file : DataFileNames()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + " " + c.what);
            Sets sets;
            auto set = std::make_unique<DataSet>();
            set->OpenAll(sets.data);
            const std::string silver = Lookup(*set, "SILVER DAWN", sets.report);
            const std::string old = Lookup(*set, "OLD TIMER", sets.report);
            ASSERT_EQ(silver.substr(0, 4), "\r\n\r\n");

            c.cause(sets, file);
            for (const char* name : {"SILVER DAWN", "OLD TIMER", "NOT ON FILE"}) {
                const std::string during = Lookup(*set, name, sets.report);
                EXPECT_EQ(during, FreshLookup(sets.data, name, sets.report)) << name;
            }

            // Mended: the saved file is written back in place, or put back where it was removed.
            WriteWholeFile(sets.data + file, ReadWholeFile(sets.saved + file).value());
            EXPECT_EQ(Lookup(*set, "SILVER DAWN", sets.report), silver);
            EXPECT_EQ(Lookup(*set, "OLD TIMER", sets.report), old);
        }
    }
}

// No profile folder: every path of the layout starts at the root of the file system, where
// nothing of the viewer exists; the pairs fail to open and the run fails, and nothing is written.
TEST(RunFaults, ProfileFolderUnset) {
    if (fs::exists("/QuillmereData")) {
        GTEST_SKIP() << "/QuillmereData exists on this machine";
    }
    EXPECT_EQ(DataFolder(""), "/QuillmereData/Stalvo/Data/");
    auto set = std::make_unique<DataSet>();
    try {
        set->OpenAll(DataFolder(""));
        ADD_FAILURE() << "the pairs opened from a folder that does not exist";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), io_code::kInvalidFilename);
    }
    // The run reads the first chart date before it creates the report file, so it fails there.
    EXPECT_EQ(Lookup(*set, "SILVER DAWN", ReportFilePath("")), "error: I/O error 103");
    EXPECT_EQ(Lookup(*set, "", ReportFilePath("")), "error: I/O error 103");
    EXPECT_FALSE(fs::exists("/QuillmereData"));
}

}  // namespace
}  // namespace stalvo
