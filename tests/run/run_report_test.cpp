#include "viewer/run/run_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "tests/report/block_fixture.h"
#include "tests/run/run_fixture.h"
#include "tests/support/alloc_count.h"
#include "tests/support/file_size_limit.h"

namespace stalvo {
namespace {

using testing::DrawnBlock;
using testing::OpenDataSet;
using testing::PickLine;
using testing::PickText;
using testing::ReadFile;
using testing::ScriptedPicker;
using testing::WriteFile;

const CalendarDate kToday{2018, 6, 30};
const std::string kBlank24(24, ' ');

// Names of sample_runner.json in HORSE.IDX order, records 1 to 9.
const std::vector<std::string> kIndexNames = {"ALPHA",      "BRAVO",         "CHARLIE",
                                              "DELTA",      "EARLY BIRD",    "LATE NEWS",
                                              "LOST CHAIN", "NEVER STARTED", "SAMPLE RUNNER"};

std::string Fit24(const std::string& name) {
    std::string text = name;
    text.resize(24, ' ');
    return text;
}

std::string SampleRunnerBlock() {
    return testing::SampleRunnerBytes();
}

class RunReportTest : public ::testing::Test {
  protected:
    std::string Run(const std::string& name, ScriptedPicker& picker) {
        RunReport(set_.data, name, kToday, set_.reportPath(), picker, neighbours_);
        return ReadFile(set_.reportPath());
    }
    std::string Run(const std::string& name) {
        ScriptedPicker picker;
        return Run(name, picker);
    }

    // How many descriptors of this process have the report file open. Windows lists no
    // descriptors, but an open file there cannot be renamed: 1 when the rename fails.
    int OpenReportHandles() const {
#ifdef _WIN32
        const std::filesystem::path report = set_.reportPath();
        const std::filesystem::path moved = report.string() + ".moved";
        std::error_code error;
        std::filesystem::rename(report, moved, error);
        if (error) {
            return 1;
        }
        std::filesystem::rename(moved, report);
        return 0;
#else
        int count = 0;
        const auto report = std::filesystem::weakly_canonical(set_.reportPath());
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const auto target = std::filesystem::read_symlink(fd.path(), error);
            count += !error && target == report ? 1 : 0;
        }
        return count;
#endif
    }

    OpenDataSet set_{"sample_runner.json"};
    NeighbourData neighbours_;
};

TEST_F(RunReportTest, WritesTheSampleRunnersBlock) {
    EXPECT_EQ(Run("SAMPLE RUNNER"), SampleRunnerBlock());
    EXPECT_EQ(OpenReportHandles(), 0);
}

TEST_F(RunReportTest, AFoundHorsesRunAllocatesOnlyTheRoomOfItsReport) {
    MemoryReportTarget target;
    ScriptedPicker picker;
    RunReport(set_.data, "SAMPLE RUNNER", kToday, target, picker, neighbours_);  // blocks read
    const auto before = testing_support::AllocationCount();
    RunReport(set_.data, "sample runner", kToday, target, picker, neighbours_);
    const auto made = testing_support::AllocationCount() - before;
    EXPECT_EQ(target.text(), SampleRunnerBlock());
    // The room the report is gathered in, taken once, and the target's copy of it; the names
    // fit in their strings' own buffers.
    EXPECT_EQ(made, 2u);
}

TEST_F(RunReportTest, NameFormsAndTheFirstDateOfTheData) {
    const std::string earlyBird =
        "\r\n\r\n" +
        DrawnBlock({
            "121       3+EARLY BIRD               ┌────────┬───────trainer one     ",
            "       +                             ├        +            ┤",
            "       +                             ├        +            ┤",
            "       +                             ├        +            ┤",
            "  - 01Mar18-10GPx slop  6.5   5- 1.1 │       .40           │jockey two      C25 ",
            "                                     └────────┴────────────┘",
        });
    const std::string lostChain =
        "\r\n\r\n" + DrawnBlock({
                         " 21     4^LOST CHAIN                 ┌────────┬───────trainer two     ",
                         "                                     └────────┴────────────┘",
                     });
    const struct {
        const char* what;
        std::string name;
        std::string report;
    } cases[] = {
        {"lower case is upper-cased", "sample runner", SampleRunnerBlock()},
        {"30 characters, looked up on 24", "SAMPLE RUNNER           EXTRA!", SampleRunnerBlock()},
        {"longer than the name box", "Sample Runner" + std::string(300, ' '), SampleRunnerBlock()},
        {"empty name", "", ""},
        {"latest race on the first date", "EARLY BIRD", earlyBird},
        {"latest race a day before the first date", "LATE NEWS", ""},
        {"no start at all", "NEVER STARTED", ""},
        {"latest race not in the charts", "LOST CHAIN", lostChain},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.name), c.report) << c.what;
    }
}

// The data set tool puts no race on day 0, the day the horse file reads as "no race"; the first
// key of CHART.MAP is set to day 0 afterwards.
TEST(RunReportFirstDay, HorseWithoutStartsWhenTheDataBeginsOnDayZero) {
    OpenDataSet set("first_day.json");
    const std::string chartMap = set.dataFolder() + "CHART.MAP";
    std::string map = ReadFile(chartMap);
    ASSERT_GE(map.size(), 16u);
    map[8] = '\0';
    map[9] = '\0';
    WriteFile(chartMap, map);
    ScriptedPicker picker;
    NeighbourData neighbours;
    RunReport(set.data, "no starts", {1974, 1, 1}, set.reportPath(), picker, neighbours);
    EXPECT_EQ(ReadFile(set.reportPath()),
              "\r\n\r\n" + DrawnBlock({
                               "  -         NO STARTS                ┌────────┬────────────┐",
                               "                                     └────────┴────────────┘",
                           }));
    // On any later first date the same horse gives an empty report.
    map[9] = '\1';
    WriteFile(chartMap, map);
    RunReport(set.data, "no starts", {1974, 1, 1}, set.reportPath(), picker, neighbours);
    EXPECT_EQ(ReadFile(set.reportPath()), "");
}

TEST_F(RunReportTest, NameNotFoundOpensThePickerAroundItsPlace) {
    ScriptedPicker picker({PickLine(7)});
    const std::string report = Run("BETA", picker);
    ASSERT_EQ(picker.shown.size(), 1u);
    const NeighbourData& shown = picker.shown[0];
    EXPECT_EQ(shown.PickerOffset, 0);
    // BETA sorts between ALPHA (record 1) and BRAVO (record 2): the search stops on one of them.
    const std::string centre = shown.NameAt(0);
    ASSERT_TRUE(centre == Fit24("ALPHA") || centre == Fit24("BRAVO")) << centre;
    const int c = centre == Fit24("ALPHA") ? 1 : 2;
    for (int d = -15; d <= 15; ++d) {
        const int record = c + d;
        const bool inside = record >= 1 && record <= static_cast<int>(kIndexNames.size());
        EXPECT_EQ(shown.NameAt(d), inside ? Fit24(kIndexNames[record - 1]) : kBlank24) << d;
    }
    // Picking the middle line reports that horse.
    EXPECT_NE(report.find(centre.substr(0, 20)), std::string::npos);
}

TEST_F(RunReportTest, PicksAreFollowedToABlock) {
    // The first pick is a text no index holds, so the picker opens again around its place; the
    // second pick is made after sliding the view, as the arrow keys do.
    ScriptedPicker picker({PickText("AAA"), [](NeighbourData& data) {
                               // Slide the view down as far as it goes, then take the line.
                               data.PickerOffset = kPickerOffsetLimit;
                               for (int line = 0; line < kPickerLines; ++line) {
                                   if (data.LineText(line) == Fit24("SAMPLE RUNNER")) {
                                       return data.LineText(line);
                                   }
                               }
                               return std::string("SAMPLE RUNNER not on the picker");
                           }});
    EXPECT_EQ(Run("SAMPLE", picker), SampleRunnerBlock());
    ASSERT_EQ(picker.shown.size(), 2u);
    EXPECT_EQ(picker.shown[1].NameAt(0), Fit24("ALPHA"));
    EXPECT_EQ(picker.shown[1].NameAt(-1), kBlank24);
}

TEST_F(RunReportTest, BlankPickedLineEndsTheRunWithAnEmptyReport) {
    WriteFile(set_.reportPath(), "an older report");
    ScriptedPicker picker({PickLine(14)});
    EXPECT_EQ(Run("ZZZ", picker), "");
    ASSERT_EQ(picker.shown.size(), 1u);
    EXPECT_EQ(picker.shown[0].LineText(14), kBlank24);
    EXPECT_EQ(OpenReportHandles(), 0);
}

// The graph window draws from these, not from the report's text.
TEST_F(RunReportTest, ShownRacesAreTheBlocksRacesAndARunWithoutABlockHasNone) {
    ShownRaces shown;
    ScriptedPicker picker;
    RunReport(set_.data, "sample runner", kToday, set_.reportPath(), picker, neighbours_, &shown);
    EXPECT_EQ(shown.count, 3);
    EXPECT_EQ(shown.horseName, "SAMPLE RUNNER");
    EXPECT_EQ(BigEndian16(shown.table.Slot(1), kEntryHalf), DateToDayNumber(2018, 6, 9));
    EXPECT_EQ(BigEndian16(shown.table.Slot(3), kEntryHalf), DateToDayNumber(2018, 3, 1));
    EXPECT_TRUE(shown.table.SlotEnds(4));

    // A horse found without races to show: its name, no races (the graph says so).
    RunReport(set_.data, "NEVER STARTED", kToday, set_.reportPath(), picker, neighbours_, &shown);
    EXPECT_EQ(shown.count, 0);
    EXPECT_EQ(shown.horseName, "NEVER STARTED");
    EXPECT_TRUE(shown.table.SlotEnds(1));
}

TEST_F(RunReportTest, SecondRunReplacesTheFirst) {
    const std::string first = Run("SAMPLE RUNNER");
    const std::string second = Run("EARLY BIRD");
    EXPECT_EQ(first, SampleRunnerBlock());
    EXPECT_EQ(second.find("SAMPLE RUNNER"), std::string::npos);
    EXPECT_EQ(second.rfind("\r\n\r\n", 0), 0u);
    EXPECT_EQ(std::count(second.begin(), second.end(), '\xC0'), 1);
}

TEST_F(RunReportTest, ErrorBeforeTheFileIsCreatedLeavesTheOldReport) {
    WriteFile(set_.reportPath(), "an older report");
    const std::string chartMap = set_.dataFolder() + "CHART.MAP";
    const std::string saved = ReadFile(chartMap);
    WriteFile(chartMap, saved.substr(0, 8));  // the header alone: no first date
    ScriptedPicker picker;
    EXPECT_THROW(
        RunReport(set_.data, "SAMPLE RUNNER", kToday, set_.reportPath(), picker, neighbours_),
        IoError);
    EXPECT_EQ(ReadFile(set_.reportPath()), "an older report");
    WriteFile(chartMap, saved);
    EXPECT_EQ(Run("SAMPLE RUNNER"), SampleRunnerBlock());
}

TEST_F(RunReportTest, ErrorInTheMiddleLeavesTheReportClosed) {
    const std::string trainerMap = set_.dataFolder() + "trainer.MAP";
    const std::string saved = ReadFile(trainerMap);
    WriteFile(trainerMap, saved.substr(0, 2));  // no map record for trainer 1
    ScriptedPicker picker;
    try {
        RunReport(set_.data, "SAMPLE RUNNER", kToday, set_.reportPath(), picker, neighbours_);
        ADD_FAILURE() << "the run did not fail";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kReadBeyondEnd);
    }
    EXPECT_EQ(OpenReportHandles(), 0);
    // The block was cut short after its first empty line.
    EXPECT_EQ(ReadFile(set_.reportPath()), "\r\n");
    WriteFile(trainerMap, saved);
    EXPECT_EQ(Run("SAMPLE RUNNER"), SampleRunnerBlock());
}

#ifndef _WIN32
// A report that cannot be written whole (a full disk) leaves the report of before, and no part
// of the new one beside it; the next run that can write replaces it.
TEST_F(RunReportTest, AFailedWriteKeepsTheOldReportAndLeavesNoPartBeside) {
    WriteFile(set_.reportPath(), "an older report");
    ScriptedPicker picker;
    {
        test::FileSizeLimit limit(100);
        EXPECT_THROW(
            RunReport(set_.data, "SAMPLE RUNNER", kToday, set_.reportPath(), picker, neighbours_),
            IoError);
    }
    EXPECT_EQ(ReadFile(set_.reportPath()), "an older report");
    EXPECT_FALSE(std::filesystem::exists(set_.reportPath() + ".part"));
    EXPECT_EQ(OpenReportHandles(), 0);
    EXPECT_EQ(Run("SAMPLE RUNNER"), SampleRunnerBlock());
}
#endif

// A target that counts its calls, over memory.
class CountingTarget final : public ReportTarget {
  public:
    TextOut& Create() override {
        ++creates;
        return memory.Create();
    }
    void Close() override {
        ++closes;
        if (failClose) {
            throw IoError(io_code::kFileNotOpen);
        }
    }
    MemoryReportTarget memory;
    int creates = 0;
    int closes = 0;
    bool failClose = false;
};

TEST_F(RunReportTest, ATargetIsClosedExactlyOnceOnEveryWayOut) {
    const std::string trainerMap = set_.dataFolder() + "trainer.MAP";
    const std::string saved = ReadFile(trainerMap);
    struct Case {
        const char* name;
        bool breakData;  // a read fails partway through the block
        bool failClose;  // closing fails as well
    };
    const Case cases[] = {{"finished", false, false},
                          {"failed partway", true, false},
                          {"failed partway, close failing too", true, true},
                          {"close failing", false, true}};
    for (const Case& c : cases) {
        WriteFile(trainerMap, c.breakData ? saved.substr(0, 2) : saved);
        CountingTarget target;
        target.failClose = c.failClose;
        ScriptedPicker picker;
        int code = 0;
        try {
            RunReport(set_.data, "SAMPLE RUNNER", kToday, target, picker, neighbours_);
        } catch (const IoError& error) {
            code = error.code();
        }
        EXPECT_EQ(target.creates, 1) << c.name;
        EXPECT_EQ(target.closes, 1) << c.name;
        // The run's own error is the one that comes out, not the close's.
        EXPECT_EQ(code, c.breakData   ? io_code::kReadBeyondEnd
                        : c.failClose ? io_code::kFileNotOpen
                                      : 0)
            << c.name;
    }
    WriteFile(trainerMap, saved);
}

TEST_F(RunReportTest, ReportFolderMissing) {
    ScriptedPicker picker;
    try {
        RunReport(set_.data, "SAMPLE RUNNER", kToday, set_.dataFolder() + "no/F1Memo.txt", picker,
                  neighbours_);
        ADD_FAILURE() << "the run did not fail";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), io_code::kInvalidFilename);
    }
}

// Records 1 to 9 hold names; record 0 is the header and record 10 does not exist.
TEST_F(RunReportTest, ListNeighboursReadsBlanksOutsideTheIndex) {
    for (std::int32_t result : {-1, -8, -9, -10, -16, -17, -24, -25, -1000000, INT32_MIN, 3, 0}) {
        NeighbourData data;
        data.PickerOffset = 5;
        ListNeighbours(set_.data.horses, result, data);
        EXPECT_EQ(data.PickerOffset, 0) << result;
        const std::int64_t centre = result < 0 ? -static_cast<std::int64_t>(result) : result;
        for (int d = -15; d <= 15; ++d) {
            const std::int64_t record = centre + d;
            const bool inside =
                record >= 1 && record <= static_cast<std::int64_t>(kIndexNames.size());
            EXPECT_EQ(data.NameAt(d), inside ? Fit24(kIndexNames[record - 1]) : kBlank24)
                << result << " at " << d;
        }
    }
}

}  // namespace
// Jockey codes take 14 bits and trainer codes 15: the widest codes name their people too.
TEST(RunReportWideCodes, JockeysAndTrainersOfTheHighestCodesAreNamed) {
    OpenDataSet set("wide_codes.json");
    ScriptedPicker picker;
    NeighbourData neighbours;
    RunReport(set.data, "wide runner", {2019, 7, 1}, set.reportPath(), picker, neighbours);
    const std::string report = ReadFile(set.reportPath());
    for (const char* name :
         {"lowest wide", "middle wide", "highest wide", "narrow code", "top trainer"}) {
        EXPECT_NE(report.find(name), std::string::npos) << name << " in\n" << report;
    }
}

}  // namespace stalvo
