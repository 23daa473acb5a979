// Faults that strike between two lookups while the data files stay open, at the level of the
// report run (the viewer's own tests drive the same through its windows): every run ends in a
// report or the input/output error, and once the fault is mended the next run gives the report
// it gave before, without opening the files again.
#include <gtest/gtest.h>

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

TEST(RunFaults, DataFilesChangedBetweenLookupsAndMended) {
    using Change = std::function<void(const Sets&, const std::string& file)>;
    struct Case {
        const char* what;
        Change cause;
        bool sameReport;  // the open file is still read, so the report does not change
    };
    const Case cases[] = {
        {"removed", [](const Sets& s, const std::string& f) { fs::remove(s.data + f); }, true},
        {"replaced by another file renamed over it",
         [](const Sets& s, const std::string& f) {
             fs::copy_file(s.other + f, s.data + f + ".new");
             fs::rename(s.data + f + ".new", s.data + f);
         },
         true},
        {"overwritten in place by another set's file",
         [](const Sets& s, const std::string& f) {
             WriteWholeFile(s.data + f, ReadWholeFile(s.other + f).value());
         },
         false},
        {"cut to zero bytes in place",
         [](const Sets& s, const std::string& f) { fs::resize_file(s.data + f, 0); }, false},
        {"cut inside its last record",
         [](const Sets& s, const std::string& f) {
             fs::resize_file(s.data + f, fs::file_size(s.data + f) - 1);
         },
         false},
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
            const std::string during = Lookup(*set, "SILVER DAWN", sets.report);
            Lookup(*set, "OLD TIMER", sets.report);
            Lookup(*set, "NOT ON FILE", sets.report);
            if (c.sameReport) {
                EXPECT_EQ(during, silver);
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
