// stalvo-report --chart, --records and --json against the fixtures: the text is the bytes the
// chart and records windows copy (their logic, on the same data set and map), and the JSON is
// read back and held against the fixtures' sources and the windows' texts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/layout.h"
#include "common/platform/file.h"
#include "data/race_map_file.h"
#include "data/runner_map_job.h"
#include "report/block.h"
#include "report/cp437.h"
#include "tests/run/run_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"
#include "tools/reportcli/report_cli.h"
#include "viewer/chart_window_logic.h"
#include "viewer/lines/person_text.h"
#include "viewer/records_window_logic.h"
#include "viewer/report_export.h"

namespace stalvo {
namespace {

using Json = nlohmann::json;
using testing::ReadFile;

constexpr const char* kToday = "2018-12-31";
const CalendarDate kTodayDate{2018, 12, 31};

std::string SourcePath(const std::string& fixture) {
    return std::string(STALVO_SOURCE_DIR) + "/tests/" + fixture;
}

// The horse names of a fixture's JSON source.
std::vector<std::string> HorsesOf(const std::string& fixture) {
    const Json source = Json::parse(ReadFile(SourcePath(fixture)));
    std::vector<std::string> names;
    for (const Json& horse : source.at("horses")) {
        names.push_back(horse.at("name").get<std::string>());
    }
    return names;
}

class NoPicker final : public Picker {
  public:
    std::string Pick(NeighbourData&) override { throw std::logic_error("no picker expected"); }
};

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// A fixture built into a profile's data folder, the tool run on it in process, and the windows'
// logic over the same set with a map of its own.
class Fixture {
  public:
    explicit Fixture(const std::string& fixture) {
        datatool::BuildDataSetFromFile(SourcePath(fixture), dataFolder());
        std::filesystem::create_directories(ExecFolder(profile_.path()));
        data.OpenAll(dataFolder());
        map = LoadOrBuildRunnerMap(platform::DiskFiles(), dataFolder(), profile_ / "Own.map",
                                   DateToDayNumber(kTodayDate), nullptr)
                  .map;
    }
    ~Fixture() { data.CloseAll(); }

    std::string dataFolder() const { return DataFolder(profile_.path()); }
    std::string mapPath() const { return ExecFolder(profile_.path()) + "Runners.map"; }

    // The tool with `args` and "--today"; with `withProfile` the data folder is the profile's
    // (the runner map kept in its exec folder), otherwise given by --data (the map in memory).
    Result Run(std::vector<std::string> args, bool withProfile = false, bool terminal = false) {
        args.insert(args.begin(), {"stalvo-report", "--today", kToday});
        if (!withProfile) {
            args.insert(args.begin() + 1, {"--data", dataFolder()});
        }
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.code = reportcli::Main(static_cast<int>(argv.size()), argv.data(), out, err,
                                      profile_.path(), terminal);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    ShownRaces Shown(const std::string& name) {
        NoPicker picker;
        NeighbourData neighbours;
        MemoryReportTarget report;
        ShownRaces shown;
        RunReport(data, name, kTodayDate, report, picker, neighbours, &shown);
        return shown;
    }

    test::ScratchFolder profile_{"stalvo-report-lines"};
    DataSet data;
    RaceMap map;
};

const char* const kFixtures[] = {"run/fixtures/sample_runner.json", "fixtures/runners.json",
                                 "fixtures/broken_chain.json", "fixtures/chain_edges.json",
                                 "fixtures/people_gaps.json"};

// What --chart N and --records write is what the windows copy (Ctrl+C, UTF-8 with LF) or save
// as the report's own bytes, for every start of every horse of every fixture, with the map
// made in memory and with the map kept in the exec folder.
TEST(ReportCliLines, ChartAndRecordsAreTheWindowsCopiedText) {
    for (const char* fixture : kFixtures) {
        Fixture set(fixture);
        for (const std::string& name : HorsesOf(fixture)) {
            const ShownRaces shown = set.Shown(name);
            viewer::ChartWindowLogic chart(set.data);
            chart.Open(shown, &set.map, 1);
            viewer::RecordsWindowLogic records(set.data);
            records.Open(shown, &set.map, 1);
            for (const bool withProfile : {false, true}) {
                const std::string what =
                    std::string(fixture) + " " + name + (withProfile ? " (profile)" : " (--data)");
                const Result recordsUtf8 = set.Run({"--records", "--utf8", name}, withProfile);
                EXPECT_EQ(recordsUtf8.code, 0) << what << recordsUtf8.err;
                EXPECT_EQ(recordsUtf8.out,
                          viewer::ReportAsUtf8(records.text(), viewer::LineEnds::kLineFeeds))
                    << what;
                const Result recordsBytes = set.Run({"--records", name}, withProfile);
                EXPECT_EQ(recordsBytes.out, records.text()) << what;
            }
            for (int start = 1; start <= shown.count; ++start) {
                const std::string what =
                    std::string(fixture) + " " + name + " start " + std::to_string(start);
                const std::string n = std::to_string(start);
                const Result onTerminal = set.Run({"--chart", n, name}, false, true);
                EXPECT_EQ(onTerminal.code, 0) << what << onTerminal.err;
                EXPECT_EQ(onTerminal.out,
                          viewer::ReportAsUtf8(chart.text(), viewer::LineEnds::kLineFeeds))
                    << what;
                EXPECT_EQ(set.Run({"--chart=" + n, "--bytes", name}, true).out, chart.text())
                    << what;
                chart.Key(viewer::Command::kOlder);
            }
            // The newest start when N is left out, whatever follows.
            if (shown.count > 0) {
                chart.Open(shown, &set.map, 1);
                EXPECT_EQ(set.Run({"--chart", name}).out, chart.text()) << name;
                EXPECT_EQ(set.Run({name, "--chart"}).out, chart.text()) << name;
                EXPECT_EQ(set.Run({"--chart", "--", name}).out, chart.text()) << name;
            }
        }
    }
}

// The map file in the exec folder is made by the first run and used by the next; one made from
// other files (the set built again from another source) is not used but made again.
TEST(ReportCliLines, TheProfilesRunnerMapIsMadeKeptAndMadeAgainForNewFiles) {
    Fixture set("run/fixtures/sample_runner.json");
    ASSERT_FALSE(std::filesystem::exists(set.mapPath()));
    const Result first = set.Run({"--records", "SAMPLE RUNNER"}, true);
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string saved = ReadFile(set.mapPath());
    EXPECT_FALSE(saved.empty());
    // A --data run neither reads nor writes it.
    std::filesystem::remove(set.mapPath());
    EXPECT_EQ(set.Run({"--records", "SAMPLE RUNNER"}).out, first.out);
    EXPECT_FALSE(std::filesystem::exists(set.mapPath()));
    EXPECT_EQ(set.Run({"--records", "SAMPLE RUNNER"}, true).out, first.out);
    EXPECT_EQ(ReadFile(set.mapPath()), saved);

    // Another set in the same folder: the counts are the new set's, as a map made for it in
    // memory gives them, and the file is made again.
    set.data.CloseAll();
    datatool::BuildDataSetFromFile(SourcePath("fixtures/runners.json"), set.dataFolder());
    const Result fresh = set.Run({"--records", "ALPHA"}, true);
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_EQ(fresh.out, set.Run({"--records", "ALPHA"}).out);
    EXPECT_NE(ReadFile(set.mapPath()), saved);
}

// The disk, on which the data set is built again from `source` just before the files are
// opened for the runner map the first time (after the block was read).
class ReplacedBeforeTheMap final : public platform::FileOpener {
  public:
    ReplacedBeforeTheMap(std::string folder, std::string source)
        : folder_(std::move(folder)), source_(std::move(source)) {}
    std::unique_ptr<platform::InputFile> OpenInput(const std::string& path) override {
        if (path == folder_ + "CHART.IDX" && ++chartOpens_ == 2) {
            datatool::BuildDataSet(source_, folder_);
        }
        return platform::DiskFiles().OpenInput(path);
    }
    std::optional<platform::FileStamp> StampAt(const std::string& path) override {
        return platform::DiskFiles().StampAt(path);
    }
    std::unique_ptr<platform::FolderWatch> Watch(const std::string&) override { return nullptr; }

    int chartOpens() const { return chartOpens_; }

  private:
    std::string folder_;
    std::string source_;
    int chartOpens_ = 0;
};

// A set replaced between the block and the runner map: the records are those of the new set,
// block and map alike (the run is made once more), never the old block's people with the new
// map's counts.
TEST(ReportCliLines, ASetReplacedBeforeTheMapIsReadAgainWhole) {
    Fixture set("run/fixtures/sample_runner.json");
    // The same set with SAMPLE RUNNER's newest start ridden by jockey two.
    Json source = Json::parse(ReadFile(SourcePath("run/fixtures/sample_runner.json")));
    source.at("races")[0].at("entries")[0].at("jockey") = 2;
    const std::string replaced = set.profile_ / "Replaced";
    datatool::BuildDataSet(source.dump(), replaced + kPathSeparator);
    std::vector<std::string> args = {"stalvo-report", "--data",    set.dataFolder(), "--today",
                                     kToday,          "--records", "SAMPLE RUNNER"};
    const auto run = [&](const std::string& folder, platform::FileOpener* files) {
        args[2] = folder;
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::ostringstream out, err;
        const int code =
            reportcli::Main(static_cast<int>(argv.size()), argv.data(), out, err, "", false, files);
        EXPECT_EQ(code, 0) << err.str();
        return out.str();
    };
    const std::string before = run(set.dataFolder(), nullptr);
    const std::string after = run(replaced + kPathSeparator, nullptr);
    ASSERT_NE(before, after);
    ReplacedBeforeTheMap disk(set.dataFolder(), source.dump());
    EXPECT_EQ(run(set.dataFolder(), &disk), after);
    // The set, the map, the new CHART.IDX for the block again, the map again.
    EXPECT_EQ(disk.chartOpens(), 4);
}

TEST(ReportCliLines, WhatCannotBeShownIsSaidWithItsExitCode) {
    Fixture set("run/fixtures/sample_runner.json");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"--chart", "4", "SAMPLE RUNNER"},
         1,
         "stalvo-report: --chart: SAMPLE RUNNER has 3 starts in its block, not 4\n"},
        {{"--chart", "7", "--json", "SAMPLE RUNNER"}, 1, "has 3 starts in its block, not 7\n"},
        {{"--chart", "NEVER STARTED"},
         1,
         "stalvo-report: --chart: NEVER STARTED has no start in its block\n"},
        {{"--chart", "2", "LATE NEWS"}, 1, "LATE NEWS has no start in its block\n"},
        {{"--chart", ""}, 1, "stalvo-report: --chart: no horse was found, so there is no chart\n"},
        {{"--records", "--pick", "0", "BETA"}, 1, "--records: no horse was found"},
        {{"--records", "BETA"}, 1, "\"BETA\": not on file"},
        {{"--chart", "0", "SAMPLE RUNNER"},
         64,
         "stalvo-report: --chart: \"0\" is not a start of the block, a whole number from 1 to "
         "7 (try --help)\n"},
        {{"--chart=8", "SAMPLE RUNNER"}, 64, "\"8\" is not a start of the block"},
        {{"--chart=x", "SAMPLE RUNNER"}, 64, "\"x\" is not a start of the block"},
        {{"--chart", "--records", "SAMPLE RUNNER"},
         64,
         "--chart: cannot be given with --records but in --json (try --help)\n"},
        {{"--json", "--utf8", "X"}, 64, "--utf8: cannot be given with --json"},
        {{"--json", "--bytes", "X"}, 64, "--bytes: cannot be given with --json"},
        {{"--records", "--report", "r.txt", "X"}, 64, "cannot be given with --records"},
        {{"--chart", "1", "--report", "r.txt", "X"}, 64, "cannot be given with --chart"},
        {{"--json", "--report", "r.txt", "X"}, 64, "cannot be given with --json"},
    };
    for (const auto& c : cases) {
        const Result result = set.Run(c.args);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(result.code, c.code) << what << "\n" << result.err;
        EXPECT_EQ(result.out, "") << what;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << what << "\n" << result.err;
        if (c.code == 64) {
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << what;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(set.profile_ / "r.txt"));
}

// A person's value in the JSON: the name on file, or null for one who is not.
Json PersonValue(PersonFiles& files, std::uint16_t code) {
    const auto name = viewer::PersonName(files, code);
    return name ? Json(Cp437ToUtf8(*name)) : Json(nullptr);
}

// The JSON read back for every horse of every fixture: one object of the schema, whose chart
// names the runners the chart window names and whose records list the people the records
// window lists, with the map's counts.
TEST(ReportCliLines, TheJsonReadBackHoldsWhatTheWindowsShow) {
    int unnamedSeen = 0;  // horses whose records name someone not on file
    for (const char* fixture : kFixtures) {
        Fixture set(fixture);
        for (const std::string& name : HorsesOf(fixture)) {
            const std::string what = std::string(fixture) + " " + name;
            const ShownRaces shown = set.Shown(name);
            const Result block = set.Run({"--json", name});
            ASSERT_EQ(block.code, 0) << what << block.err;
            ASSERT_EQ(block.out.back(), '\n') << what;
            const Json report = Json::parse(block.out);
            EXPECT_EQ(report.at("format"), "stalvo-report") << what;
            EXPECT_EQ(report.at("version"), 1) << what;
            EXPECT_EQ(report.at("today"), kToday) << what;
            EXPECT_EQ(report.at("horse"), shown.horseName) << what;
            EXPECT_FALSE(report.contains("chart") || report.contains("records")) << what;
            if (!shown.blockWritten) {
                EXPECT_TRUE(report.at("block").is_null()) << what;
            } else {
                const Json& starts = report.at("block").at("starts");
                ASSERT_EQ(starts.size(), shown.count) << what;
                for (std::size_t i = 0; i < starts.size(); ++i) {
                    const RaceEntry& entry = shown.table.Slot(i + 1);
                    EXPECT_EQ(starts[i].at("jockey"), PersonValue(set.data.jockeys.files(),
                                                                  viewer::RunnerJockeyCode(entry)))
                        << what << " start " << i + 1;
                    EXPECT_EQ(starts[i].at("figure").is_null(), !RaceHasFigure(entry)) << what;
                }
            }

            const Result records = set.Run({"--json", "--records", name});
            ASSERT_EQ(records.code, shown.horseName.empty() ? 1 : 0) << what << records.err;
            if (records.code == 0) {
                const Json parsed = Json::parse(records.out);
                const Json& people = parsed.at("records").at("people");
                // The window's people, those of a role whom the files do not name as one.
                std::vector<viewer::RecordsPerson> listed;
                bool unnamed[2] = {false, false};
                for (const viewer::RecordsPerson& person : viewer::RecordsPeople(shown)) {
                    PersonFiles& files =
                        person.trainer ? set.data.trainers.files() : set.data.jockeys.files();
                    if (PersonValue(files, person.code).is_null()) {
                        if (std::exchange(unnamed[person.trainer ? 1 : 0], true)) {
                            continue;
                        }
                    }
                    listed.push_back(person);
                }
                ASSERT_EQ(people.size(), listed.size()) << what;
                // One line each in the window, between its four heading lines and two notes.
                EXPECT_EQ(people.size() + 6, viewer::RecordsLines(set.data, set.map, shown).size())
                    << what;
                for (std::size_t i = 0; i < listed.size(); ++i) {
                    const auto& person = listed[i];
                    PersonFiles& files =
                        person.trainer ? set.data.trainers.files() : set.data.jockeys.files();
                    const PersonCounts& counts =
                        person.trainer ? set.map.Trainer(person.code) : set.map.Jockey(person.code);
                    const Json name = PersonValue(files, person.code);
                    EXPECT_EQ(people[i].at("role"), person.trainer ? "trainer" : "jockey");
                    EXPECT_EQ(people[i].at("present"), person.present) << what;
                    EXPECT_EQ(people[i].at("name"), name) << what;
                    if (name.is_null()) {
                        EXPECT_TRUE(people[i].at("code").is_null()) << what;
                        EXPECT_TRUE(people[i].at("whole").is_null()) << what;
                        EXPECT_TRUE(people[i].at("lastYear").is_null()) << what;
                        continue;
                    }
                    EXPECT_EQ(people[i].at("code"), person.code) << what;
                    EXPECT_EQ(people[i].at("whole").at("starts"), counts.whole.starts) << what;
                    EXPECT_EQ(people[i].at("lastYear").at("wins"), counts.lastYear.wins) << what;
                }
                unnamedSeen += unnamed[0] || unnamed[1] ? 1 : 0;
            }

            for (int start = 1; start <= shown.count; ++start) {
                const Result charted = set.Run({"--json", "--chart", std::to_string(start), name});
                ASSERT_EQ(charted.code, 0) << what << charted.err;
                const Json parsed = Json::parse(charted.out);
                const Json& chart = parsed.at("chart");
                EXPECT_EQ(chart.at("start"), start);
                EXPECT_EQ(chart.at("starts"), shown.count);
                const viewer::ChartText text =
                    viewer::ChartOfStart(set.data, set.map, shown, static_cast<std::size_t>(start));
                const Json& runners = chart.at("runners");
                ASSERT_EQ(runners.size(), text.runners.size()) << what << " start " << start;
                for (std::size_t i = 0; i < runners.size(); ++i) {
                    EXPECT_EQ(runners[i].at("finish"), i + 1);
                    const std::string& horse = text.runners[i].horseName;
                    EXPECT_EQ(runners[i].at("horse"), horse.empty() ? Json(nullptr) : Json(horse))
                        << what << " start " << start << " runner " << i + 1;
                }
            }
        }
    }
    // The fixtures hold people not on file in some horse's records.
    EXPECT_GT(unnamedSeen, 0);
}

// The values of SAMPLE RUNNER's block, chart and records, as its fixture's source gives them.
TEST(ReportCliLines, TheJsonValuesAreTheSourcesValues) {
    Fixture set("run/fixtures/sample_runner.json");
    const Result result =
        set.Run({"--json", "--chart", "3", "--records", "sample runner"}, false, true);
    ASSERT_EQ(result.code, 0) << result.err;
    const Json report = Json::parse(result.out);
    const Json& block = report.at("block");
    EXPECT_EQ(block.at("latestStart"), "2018-06-09");
    EXPECT_EQ(block.at("daysSinceLatestStart"), 205);
    EXPECT_EQ(block.at("foalingYear"), 2014);
    EXPECT_EQ(block.at("age"), 4);
    EXPECT_EQ(block.at("mark"), false);
    EXPECT_EQ(block.at("trainer"), "TRAINER ONE");
    EXPECT_EQ(block.at("trainerCode"), 1);
    const Json& starts = block.at("starts");
    ASSERT_EQ(starts.size(), 3u);
    const struct {
        const char* date;
        unsigned race;
        unsigned distance;
        bool turf;
        unsigned finish;
        double margin;
        const char* jockey;
        const char* trainer;
        Json daysSincePrevious;
    } expected[] = {
        {"2018-06-09", 7, 1320, false, 1, 9 / 4.0, "JOCKEY ONE", "TRAINER ONE", 28},
        {"2018-05-12", 5, 1760, true, 3, 6 / 4.0, "JOCKEY TWO", "TRAINER TWO", 72},
        {"2018-03-01", 10, 1430, false, 6, 31 / 4.0, "JOCKEY ONE", "TRAINER TWO", nullptr},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(starts[i].at("date"), expected[i].date) << i;
        EXPECT_EQ(starts[i].at("race"), expected[i].race) << i;
        EXPECT_EQ(starts[i].at("distanceYards"), expected[i].distance) << i;
        EXPECT_EQ(starts[i].at("turf"), expected[i].turf) << i;
        EXPECT_EQ(starts[i].at("finish"), expected[i].finish) << i;
        EXPECT_EQ(starts[i].at("margin"), expected[i].margin) << i;
        EXPECT_EQ(starts[i].at("jockey"), expected[i].jockey) << i;
        EXPECT_EQ(starts[i].at("trainer"), expected[i].trainer) << i;
        EXPECT_EQ(starts[i].at("daysSincePrevious"), expected[i].daysSincePrevious) << i;
    }
    EXPECT_EQ(starts[0].at("furlongs"), 6.0);
    EXPECT_EQ(starts[2].at("furlongs"), 6.5);

    const Json& chart = report.at("chart");
    EXPECT_EQ(chart.at("race").at("date"), "2018-03-01");
    EXPECT_EQ(chart.at("race").at("entries"), 6);
    const char* const field[] = {"ALPHA", "BRAVO",      "CHARLIE",
                                 "DELTA", "EARLY BIRD", "SAMPLE RUNNER"};
    ASSERT_EQ(chart.at("runners").size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(chart.at("runners")[i].at("horse"), field[i]);
    }
    EXPECT_EQ(chart.at("runners")[4].at("trainer"), "TRAINER ONE");

    // Trainer one: SAMPLE RUNNER's win and EARLY BIRD's fifth; trainer two: nine starts, ALPHA's
    // two wins, three seconds, two thirds. Every race lies within the 365 days.
    const Json& records = report.at("records");
    EXPECT_EQ(records.at("from"), "2017-12-31");
    EXPECT_EQ(records.at("to"), "2018-12-30");
    const Json& people = records.at("people");
    ASSERT_EQ(people.size(), 4u);
    EXPECT_EQ(people[0].at("name"), "TRAINER ONE");
    EXPECT_EQ(people[0].at("present"), true);
    EXPECT_EQ(people[0].at("whole"),
              Json::parse(R"({"starts":2,"wins":1,"seconds":0,"thirds":0,"winPercent":50.0})"));
    EXPECT_EQ(people[1].at("name"), "TRAINER TWO");
    EXPECT_EQ(people[1].at("lastYear"),
              Json::parse(R"({"starts":9,"wins":2,"seconds":3,"thirds":2,"winPercent":22.2})"));
    EXPECT_EQ(people[2].at("role"), "jockey");
}

// A person not on file is null, never the block's mark: trainer 2 of runners.json lies past the
// end of a cut trainer.MAP, so every runner and record of that trainer names nobody.
TEST(ReportCliLines, APersonNotOnFileIsNull) {
    Fixture set("fixtures/runners.json");
    set.data.CloseAll();
    std::filesystem::resize_file(set.dataFolder() + "trainer.MAP", 4);
    const Result result = set.Run({"--json", "--chart", "--records", "ALPHA"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out.find("\\u007f"), std::string::npos);
    EXPECT_EQ(result.out.find("\xE2\x8C\x82"), std::string::npos);  // ⌂
    const Json report = Json::parse(result.out);
    int unknown = 0;
    for (const Json& runner : report.at("chart").at("runners")) {
        unknown += runner.at("trainerCode") == 2 ? 1 : 0;
        EXPECT_EQ(runner.at("trainer").is_null(), runner.at("trainerCode") == 2) << runner;
    }
    EXPECT_GT(unknown, 0);
    // The runners no chain reaches are null too.
    EXPECT_TRUE(report.at("chart").at("runners")[1].at("horse").is_null());
}

}  // namespace
}  // namespace stalvo
