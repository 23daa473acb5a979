// The open data set as the files on disk are now: a pair missing at the start opens once its
// files are there, a set renamed in while a run waits in the picker is what that run reports,
// and a warm lookup asks the system about freshness once (a poll of the folder's watch), or,
// where no watch can be set, checks each file it uses by its path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/error_message.h"
#include "common/io_error.h"
#include "common/platform/memory_files.h"
#include "common/platform/process.h"
#include "common/platform/watch.h"
#include "run_fixture.h"

namespace stalvo {
namespace {

namespace fs = std::filesystem;
using testing::FixturePath;
using testing::OpenDataSet;
using testing::ReadFile;
using testing::ScriptedPicker;

constexpr const char* kFiles[] = {"CHART.IDX",  "CHART.MAP",  "HORSE.IDX",   "HORSE.MAP",
                                  "jockey.IDX", "jockey.MAP", "trainer.IDX", "trainer.MAP"};
constexpr CalendarDate kToday{2018, 10, 20};

// The report of a run, or "error: <message>" and the error box's second line.
std::string Lookup(DataSet& set, const std::string& name, Picker& picker) {
    MemoryReportTarget target;
    NeighbourData neighbours;
    try {
        RunReport(set, name, kToday, target, picker, neighbours);
    } catch (const IoError& e) {
        const ErrorMessage box = ErrorMessageFor(e);
        return "error: " + box.text + " | " + box.detail;
    }
    return target.text();
}

std::string Lookup(DataSet& set, const std::string& name) {
    ScriptedPicker picker;
    return Lookup(set, name, picker);
}

// What a set opened afresh now, without a cache, reports.
std::string FreshLookup(const std::string& folder, const std::string& name) {
    DataSet fresh(platform::DiskFiles(), 0);
    fresh.OpenAll(folder);
    return Lookup(fresh, name);
}

TEST(NotOpenedAtStart, ThePairOpensAtTheFirstLookupOnceItsFilesAreThere) {
    const struct {
        const char* what;
        std::vector<const char*> missing;
        const char* named;  // the file the errors name
    } cases[] = {
        {"jockey.MAP missing", {"jockey.MAP"}, "jockey.MAP"},
        {"HORSE.IDX missing", {"HORSE.IDX"}, "HORSE.IDX"},
        {"the data folder empty",
         {"CHART.IDX", "CHART.MAP", "HORSE.IDX", "HORSE.MAP", "jockey.IDX", "jockey.MAP",
          "trainer.IDX", "trainer.MAP"},
         "CHART.MAP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder scratch("stalvo-fresh");
        const std::string data = scratch.Sub("Data");
        const std::string kept = scratch.Sub("Kept");
        datatool::BuildDataSetFromFile(FixturePath("sample_runner.json"), data);
        for (const char* file : c.missing) {
            fs::rename(data + file, kept + file);
        }
        DataSet set;
        try {
            set.OpenAll(data);
            ADD_FAILURE() << "the set opened without its files";
        } catch (const IoError& e) {
            EXPECT_STREQ(e.what(), "File not found");
            EXPECT_EQ(e.path(), data + c.named);
        }
        // While the file is missing: the message of a read of a closed pair, and why.
        const std::string why =
            "error: I/O error 103. | " + data + c.named + ": not opened at start: File not found";
        EXPECT_EQ(Lookup(set, "SAMPLE RUNNER"), why);
        EXPECT_EQ(Lookup(set, "SAMPLE RUNNER"), why);
        for (const char* file : c.missing) {
            fs::rename(kept + file, data + file);
        }
        const std::string report = Lookup(set, "SAMPLE RUNNER");
        EXPECT_EQ(report, FreshLookup(data, "SAMPLE RUNNER"));
        EXPECT_NE(report.find("SAMPLE RUNNER"), std::string::npos);
    }
}

// The set is replaced while the picker is open, as stalvo-data replaces one: the run goes on
// from the picked name with the new files, and the picker is not shown again.
TEST(ChangedDuringARun, TheRunIsMadeAgainFromThePickedName) {
    OpenDataSet set("sample_runner.json");
    test::ScratchFolder scratch("stalvo-fresh");
    const std::string other = scratch.Sub("Other");
    datatool::BuildDataSetFromFile(FixturePath("first_day.json"), other);
    std::string picked;
    ScriptedPicker picker({[&](NeighbourData& data) {
        for (const char* file : kFiles) {
            std::error_code error;
            fs::copy_file(other + file, set.dataFolder() + file + ".new");
            platform::MoveFileOver(set.dataFolder() + file + ".new", set.dataFolder() + file,
                                   error);
            EXPECT_FALSE(error) << file;
        }
        picked = "FIRST STARTER";
        (void)data;
        return picked;
    }});
    const std::string report = Lookup(set.data, "NOT ON FILE AT ALL", picker);
    EXPECT_EQ(picker.shown.size(), 1u);
    EXPECT_EQ(report, FreshLookup(set.dataFolder(), picked));
    EXPECT_NE(report.find("FIRST STARTER"), std::string::npos);
}

// Memory files that count the freshness questions put to them: stamps asked by path and polls
// of their watches. Without a watch (`watchable` false), every file is checked by its path.
class CountingFiles final : public platform::FileOpener {
  public:
    explicit CountingFiles(bool watchable) : watchable_(watchable) {}
    std::unique_ptr<platform::InputFile> OpenInput(const std::string& path) override {
        return files.OpenInput(path);
    }
    std::optional<platform::FileStamp> StampAt(const std::string& path) override {
        ++stamps;
        return files.StampAt(path);
    }
    std::unique_ptr<platform::FolderWatch> Watch(const std::string& folder) override {
        if (!watchable_) {
            return nullptr;
        }
        class Counted final : public platform::FolderWatch {
          public:
            Counted(std::unique_ptr<platform::FolderWatch> watch, int& polls)
                : watch_(std::move(watch)), polls_(polls) {}
            void Poll(platform::FolderChanges& changes) override {
                ++polls_;
                watch_->Poll(changes);
            }
            bool lost() const override { return watch_->lost(); }

          private:
            std::unique_ptr<platform::FolderWatch> watch_;
            int& polls_;
        };
        return std::make_unique<Counted>(files.Watch(folder), polls);
    }

    platform::MemoryFiles files;
    int stamps = 0;
    int polls = 0;

  private:
    bool watchable_;
};

TEST(FreshnessCalls, AWarmLookupPollsTheWatchOnceOrChecksEachFileByPath) {
    test::ScratchFolder scratch("stalvo-fresh");
    const std::string disk = scratch.Sub("Data");
    const std::string other = scratch.Sub("Other");
    datatool::BuildDataSetFromFile(FixturePath("sample_runner.json"), disk);
    datatool::BuildDataSetFromFile(FixturePath("first_day.json"), other);
    for (const bool watchable : {true, false}) {
        SCOPED_TRACE(watchable ? "watched" : "by path");
        CountingFiles files(watchable);
        for (const char* file : kFiles) {
            files.files.Put(std::string("/d/") + file, ReadFile(disk + file));
        }
        DataSet set(files);
        set.OpenAll("/d/");
        const std::string before = Lookup(set, "SAMPLE RUNNER");
        ASSERT_NE(before.find("SAMPLE RUNNER"), std::string::npos);
        files.stamps = 0;
        files.polls = 0;
        EXPECT_EQ(Lookup(set, "SAMPLE RUNNER"), before);
        EXPECT_EQ(files.polls, watchable ? 1 : 0);
        EXPECT_EQ(files.stamps, watchable ? 0 : 8);

        // One file replaced: the watch names it and only it is checked (the run that found the
        // change at its end is made again); the lookup gives what the files give now.
        files.files.Put("/d/jockey.IDX", ReadFile(other + "jockey.IDX"));
        files.stamps = 0;
        files.polls = 0;
        const std::string after = Lookup(set, "SAMPLE RUNNER");
        DataSet fresh(files.files, 0);
        fresh.OpenAll("/d/");
        EXPECT_EQ(after, Lookup(fresh, "SAMPLE RUNNER"));
        EXPECT_NE(after, before);
        EXPECT_EQ(files.polls, watchable ? 1 : 0);
        EXPECT_EQ(files.stamps, watchable ? 1 : 8);
    }
}

}  // namespace
}  // namespace stalvo
