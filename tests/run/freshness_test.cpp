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
        // Watched: one poll and the folder's path (the watch does not see another folder put
        // at it); by path: each file at its use and again at the run's end.
        EXPECT_EQ(files.polls, watchable ? 1 : 0);
        EXPECT_EQ(files.stamps, watchable ? 1 : 16);

        // One file replaced: the watch names it and only it is checked (the run that found the
        // change at its end is made again, and polls again); the lookup gives what the files
        // give now.
        files.files.Put("/d/jockey.IDX", ReadFile(other + "jockey.IDX"));
        files.stamps = 0;
        files.polls = 0;
        const std::string after = Lookup(set, "SAMPLE RUNNER");
        DataSet fresh(files.files, 0);
        fresh.OpenAll("/d/");
        EXPECT_EQ(after, Lookup(fresh, "SAMPLE RUNNER"));
        EXPECT_NE(after, before);
        EXPECT_EQ(files.polls, watchable ? 2 : 0);
        EXPECT_EQ(files.stamps, watchable ? 2 + 1 : 16);
    }
}

// Two sets that report SAMPLE RUNNER differently: the second is the first with other names of
// its jockeys, and only its jockey.IDX differs ("Names" holds that file too).
struct TwoSets {
    TwoSets() {
        datatool::BuildDataSetFromFile(FixturePath("sample_runner.json"), one);
        std::string source = ReadFile(FixturePath("sample_runner.json"));
        for (const char* name : {"JOCKEY ONE", "JOCKEY TWO"}) {
            source.replace(source.find(name), 7, "RIDER");
        }
        datatool::BuildDataSet(source, two);
        fs::copy_file(two + "jockey.IDX", names + "jockey.IDX");
    }
    test::ScratchFolder scratch{"stalvo-fresh"};
    std::string one = scratch.Sub("One");
    std::string two = scratch.Sub("Two");
    std::string names = scratch.Sub("Names");
    std::string elsewhere() const { return scratch.path() + "Elsewhere/"; }
};

#ifndef _WIN32
// Links, and folders renamed while their files are open, are Linux's cases.

// The first set's jockey.IDX moved into another folder, a link to it in its place.
std::string LinkJockeyNames(TwoSets& sets) {
    fs::create_directory(sets.elsewhere());
    fs::rename(sets.one + "jockey.IDX", sets.elsewhere() + "jockey.IDX");
    fs::create_symlink(sets.elsewhere() + "jockey.IDX", sets.one + "jockey.IDX");
    return sets.one;
}

void RenameOver(const std::string& from, const std::string& to) {
    std::error_code error;
    platform::MoveFileOver(from, to, error);
    ASSERT_FALSE(error) << to;
}

// What a watch of the data folder cannot see: the folder's path naming another folder, a data
// file that is a link into another folder changed there. The next lookup reports what the
// files at the path give now.
TEST(ChangesNoWatchSees, TheNextLookupReportsWhatThePathNamesNow) {
    const struct {
        const char* what;
        // Makes the data folder (a path below the scratch folder) from the two sets.
        std::function<std::string(TwoSets&)> make;
        std::function<void(TwoSets&, const std::string& data)> change;
    } cases[] = {
        {"the folder a link, switched to another set",
         [](TwoSets& sets) {
             fs::create_directory_symlink(sets.one, sets.scratch.path() + "Data");
             return sets.scratch.path() + "Data/";
         },
         [](TwoSets& sets, const std::string&) {
             fs::create_directory_symlink(sets.two, sets.scratch.path() + "Data.new");
             fs::rename(sets.scratch.path() + "Data.new", sets.scratch.path() + "Data");
         }},
        {"the folder above moved aside and a copy renamed in",
         [](TwoSets& sets) {
             fs::create_directory(sets.scratch.path() + "Stalvo");
             fs::rename(sets.one, sets.scratch.path() + "Stalvo/Data");
             return sets.scratch.path() + "Stalvo/Data/";
         },
         [](TwoSets& sets, const std::string&) {
             fs::create_directory(sets.scratch.path() + "Copy");
             fs::rename(sets.two, sets.scratch.path() + "Copy/Data");
             fs::rename(sets.scratch.path() + "Stalvo", sets.scratch.path() + "Aside");
             fs::rename(sets.scratch.path() + "Copy", sets.scratch.path() + "Stalvo");
         }},
        {"a file a link into another folder, replaced there",
         [](TwoSets& sets) { return LinkJockeyNames(sets); },
         [](TwoSets& sets, const std::string&) {
             fs::copy_file(sets.names + "jockey.IDX", sets.elsewhere() + "jockey.new");
             RenameOver(sets.elsewhere() + "jockey.new", sets.elsewhere() + "jockey.IDX");
         }},
        {"a file a link into another folder, written there in place",
         [](TwoSets& sets) { return LinkJockeyNames(sets); },
         [](TwoSets& sets, const std::string&) {
             stalvo::testing::WriteFile(sets.elsewhere() + "jockey.IDX",
                                        ReadFile(sets.names + "jockey.IDX"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TwoSets sets;
        const std::string data = c.make(sets);
        DataSet set;
        set.OpenAll(data);
        ASSERT_TRUE(set.files.watching());
        const std::string before = Lookup(set, "SAMPLE RUNNER");
        ASSERT_EQ(before, FreshLookup(data, "SAMPLE RUNNER"));
        c.change(sets, data);
        const std::string after = FreshLookup(data, "SAMPLE RUNNER");
        ASSERT_NE(after, before);
        EXPECT_EQ(Lookup(set, "SAMPLE RUNNER"), after);
        EXPECT_EQ(Lookup(set, "SAMPLE RUNNER"), after);
    }
}

#endif  // _WIN32

// Memory files (watched or not) whose jockey.IDX is replaced, by the other of two versions, at
// the first read of each file opened on it, as often as `replacements` says: a set that
// changes in the middle of each pass of a run.
class ChangingFiles final : public platform::FileOpener {
  public:
    ChangingFiles(bool watchable, std::string versionA, std::string versionB)
        : watchable_(watchable), versions_{std::move(versionA), std::move(versionB)} {}

    std::unique_ptr<platform::InputFile> OpenInput(const std::string& path) override {
        auto file = files.OpenInput(path);
        if (path.ends_with("jockey.IDX")) {
            return std::make_unique<Changing>(std::move(file), path, *this);
        }
        return file;
    }
    std::optional<platform::FileStamp> StampAt(const std::string& path) override {
        return files.StampAt(path);
    }
    std::unique_ptr<platform::FolderWatch> Watch(const std::string& folder) override {
        return watchable_ ? files.Watch(folder) : nullptr;
    }

    platform::MemoryFiles files;
    int replacements = 0;

  private:
    class Changing final : public platform::InputFile {
      public:
        Changing(std::unique_ptr<platform::InputFile> file, std::string path, ChangingFiles& owner)
            : file_(std::move(file)), path_(std::move(path)), owner_(owner) {}
        std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
            if (!replaced_ && owner_.replacements > 0) {
                replaced_ = true;
                --owner_.replacements;
                owner_.next_ = 1 - owner_.next_;
                owner_.files.Put(path_, owner_.versions_[owner_.next_]);
            }
            return file_->ReadAt(offset, into);
        }
        std::uint64_t Size() const override { return file_->Size(); }
        platform::FileStamp Stamp() const noexcept override { return file_->Stamp(); }
        void Close() override { file_->Close(); }

      private:
        std::unique_ptr<platform::InputFile> file_;
        std::string path_;
        ChangingFiles& owner_;
        bool replaced_ = false;
    };

    bool watchable_;
    std::string versions_[2];
    int next_ = 0;
};

// A run during which the set changes is made again until a pass sees no change, or two agree;
// a set that changes during every pass gives an error rather than a report that may mix two
// versions. Watched (the viewer) and checked by path (stalvo-report) alike.
TEST(ChangedDuringARun, TheReportIsOfOneVersionOrTheRunSaysTheFilesKeptChanging) {
    TwoSets sets;
    for (const bool watchable : {true, false}) {
        SCOPED_TRACE(watchable ? "watched" : "by path");
        ChangingFiles files(watchable, ReadFile(sets.one + "jockey.IDX"),
                            ReadFile(sets.two + "jockey.IDX"));
        for (const char* file : kFiles) {
            files.files.Put(std::string("/d/") + file, ReadFile(sets.one + file));
        }
        DataSet set(files, 0);
        set.OpenAll("/d/");
        const std::string first = Lookup(set, "SAMPLE RUNNER");
        ASSERT_EQ(first, FreshLookup(sets.one, "SAMPLE RUNNER"));
        const std::string second = FreshLookup(sets.two, "SAMPLE RUNNER");
        ASSERT_NE(first, second);

        // Changed during the first pass and during the second: the third reads one version.
        files.replacements = 2;
        EXPECT_EQ(Lookup(set, "SAMPLE RUNNER"), first);
        EXPECT_EQ(files.replacements, 0);

        // Changed during every pass: no report.
        files.replacements = 1000;
        EXPECT_EQ(Lookup(set, "SAMPLE RUNNER"),
                  "error: Data files changing. | /d/: the files changed during each of 5 "
                  "readings of them");
        files.replacements = 0;
        EXPECT_EQ(Lookup(set, "SAMPLE RUNNER"), second);
    }
}

#ifndef _WIN32
// The watch lost with its folder moved away, and the first try to set it again failing while
// the folder is missing: it is tried again at a later lookup, and a change in the middle of a
// lookup makes that lookup run again.
TEST(ChangedDuringARun, AWatchLostWithItsFolderIsSetAgainOnceTheFolderIsBack) {
    OpenDataSet set("sample_runner.json");
    const std::string data = set.dataFolder();
    const std::string away = data.substr(0, data.size() - 1) + ".away";
    TwoSets sets;
    ASSERT_NE(Lookup(set.data, "SAMPLE RUNNER").find("SAMPLE RUNNER"), std::string::npos);
    fs::rename(data, away);
    EXPECT_NE(Lookup(set.data, "SAMPLE RUNNER").rfind("error: ", 0), std::string::npos);
    EXPECT_NE(Lookup(set.data, "SAMPLE RUNNER").rfind("error: ", 0), std::string::npos);
    EXPECT_FALSE(set.data.files.watching());
    fs::rename(away, data);
    EXPECT_EQ(Lookup(set.data, "SAMPLE RUNNER"), FreshLookup(data, "SAMPLE RUNNER"));
    EXPECT_TRUE(set.data.files.watching());

    ScriptedPicker picker({[&](NeighbourData&) {
        fs::copy_file(sets.two + "jockey.IDX", data + "jockey.new");
        RenameOver(data + "jockey.new", data + "jockey.IDX");
        return std::string("SAMPLE RUNNER");
    }});
    const std::string report = Lookup(set.data, "NOT ON FILE AT ALL", picker);
    EXPECT_EQ(report, FreshLookup(data, "SAMPLE RUNNER"));
    EXPECT_NE(report.find("rider"), std::string::npos);
    EXPECT_EQ(picker.shown.size(), 1u);
}

#endif  // _WIN32

}  // namespace
}  // namespace stalvo
