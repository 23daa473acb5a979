// The main window's features without a toolkit: suggestions, recent lookups, the legend and
// graph windows, copy, save and print, driven through a recording view.
#include "viewer/main_form_features.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

#include "common/io_error.h"
#include "common/layout.h"
#include "common/platform/process.h"
#include "tests/run/run_fixture.h"
#include "tests/viewer/recording_views.h"
#include "viewer/design.h"
#include "viewer/legend.h"
#include "viewer/report_pdf.h"

namespace stalvo::viewer {
namespace {

using Names = std::vector<std::string>;

// The main view as the features use it, and the legend and graph windows, recorded.
class RecordingFeatures final : public testing::RecordingWindow<MainView> {
  public:
    void SetTitle(const std::string&) override {}
    std::string NameText() const override { return box; }
    void SetNameText(const std::string& text) override { box = text; }
    void SelectNameText() override {}
    void SetNameBackground(Rgb) override {}
    void ShowNameCaret(Size) override {}
    void FocusNameBox() override {}
    void FocusPane() override {}
    void ShowPane(const TextGrid&) override {}
    void ShowSuggestions(const Names& names, int chosen) override {
        list = names;
        selected = chosen;
        listShown = !names.empty();
    }
    void CopyToClipboard(const std::string& utf8) override { clipboard = utf8; }
    std::optional<SaveChoice> AskSavePath(const SaveRequest& request) override {
        offered = request.path;
        saveRequests.push_back(request);
        return save;
    }
    PrintAnswer PrintReport(std::string_view report, const PrintRequest& request) override {
        if (printFails) {
            throw IoError(io_code::kAccessDenied);
        }
        printed = std::string(report);
        printTitle = request.title;
        offered = request.pdfPath;
        return {printEnd, printPdf};
    }
    void ShowError(const ErrorMessage& message) override { errors.push_back(message.text); }

    Names list;
    int selected = -1;
    bool listShown = false;
    std::string box;
    Names runs;
    std::string clipboard;
    std::optional<SaveChoice> save;
    std::optional<std::string> printed;
    PrintTitle printTitle;
    std::string offered;
    bool printFails = false;
    PrintEnd printEnd = PrintEnd::kPrinted;
    std::string printPdf;  // the file the dialog chose, with kToPdf
    std::vector<SaveRequest> saveRequests;
    Names errors;
};

class MainFormFeaturesTest : public ::testing::Test {
  protected:
    MainFormFeaturesTest() {
        features_.Start();
        features_.SetToolWindows(&legend_, &graph_, &chart_, &records_);
    }

    // Types `text` letter by letter, as the box reports its changes.
    void Type(const std::string& text) {
        for (std::size_t n = 1; n <= text.size(); ++n) {
            view_.box = text.substr(0, n);
            features_.OnNameEdited(view_.box);
        }
    }
    // A report run as the main window makes it, and the pane then showing its file.
    void Look(const std::string& name,
              std::vector<stalvo::testing::ScriptedPicker::Step> picks = {},
              CalendarDate today = {2018, 6, 30}) {
        stalvo::testing::ScriptedPicker picker(std::move(picks));
        RunReport(set_.data, name, today, set_.reportPath(), picker, neighbours_, &shown_);
        features_.ReportShown(stalvo::testing::ReadFile(set_.reportPath()), &shown_);
        view_.box.clear();
    }

    stalvo::testing::OpenDataSet set_{"sample_runner.json"};
    NeighbourData neighbours_;
    ShownRaces shown_;
    RecordingFeatures view_;
    testing::RecordingLegendView legend_;
    testing::RecordingGraphView graph_;
    testing::RecordingLinesView chart_;
    testing::RecordingLinesView records_;
    MainFormFeatures features_{view_,
                               set_.data,
                               set_.dataFolder() + "Recent.txt",
                               set_.dataFolder(),
                               "Docs",
                               {[this] { view_.runs.push_back(view_.box); },
                                [this](const std::string& name) { view_.runs.push_back(name); },
                                [] {
                                    return CalendarDate{2018, 8, 1};
                                }}};
};

TEST_F(MainFormFeaturesTest, SuggestionsFollowTheTypingAndAChosenOneIsRunByEnter) {
    Type("l");
    EXPECT_EQ(view_.list, (Names{"LATE NEWS", "LOST CHAIN"}));
    EXPECT_EQ(view_.selected, -1);
    Type("la");
    EXPECT_EQ(view_.list, (Names{"LATE NEWS"}));
    Type("z");
    EXPECT_FALSE(view_.listShown);
    Type("");
    features_.OnNameEdited("");
    EXPECT_FALSE(view_.listShown);

    Type("L");
    EXPECT_EQ(features_.Do(Command::kDown), KeyAnswer::kHandled);
    EXPECT_EQ(features_.Do(Command::kDown), KeyAnswer::kHandled);
    EXPECT_EQ(features_.Do(Command::kDown), KeyAnswer::kHandled);  // stays on the last
    EXPECT_EQ(view_.selected, 1);
    EXPECT_EQ(features_.Do(Command::kUp), KeyAnswer::kHandled);
    EXPECT_EQ(view_.selected, 0);
    // Enter is not taken: the box's own Enter runs the name now in it.
    EXPECT_EQ(features_.Do(Command::kRun), KeyAnswer::kPass);
    EXPECT_EQ(view_.box, "LATE NEWS");
    EXPECT_FALSE(view_.listShown);
}

TEST_F(MainFormFeaturesTest, EnterWithoutAChoiceKeepsTheTypedTextAndEscapeOrLeavingCloses) {
    Type("SAMPLE");
    EXPECT_EQ(features_.Do(Command::kRun), KeyAnswer::kPass);
    EXPECT_EQ(view_.box, "SAMPLE");  // a name not on file: the picker opens as before
    Type("SAM");
    EXPECT_TRUE(view_.listShown);
    features_.Do(Command::kDown);
    features_.Do(Command::kUp);  // back to no choice
    EXPECT_EQ(view_.selected, -1);
    EXPECT_EQ(features_.Do(Command::kClose), KeyAnswer::kHandled);
    EXPECT_FALSE(view_.listShown);
    EXPECT_EQ(features_.Do(Command::kClose), KeyAnswer::kPass);  // nothing left to close
    Type("SAM");
    features_.NameBoxLeft();
    EXPECT_FALSE(view_.listShown);
}

TEST_F(MainFormFeaturesTest, AClickOnASuggestionRunsIt) {
    Type("DE");
    features_.OnSuggestionClicked(5);  // no such line
    EXPECT_TRUE(view_.runs.empty());
    features_.OnSuggestionClicked(0);
    EXPECT_EQ(view_.runs, (Names{"DELTA"}));
    EXPECT_FALSE(view_.listShown);
}

TEST_F(MainFormFeaturesTest, UpAndDownInTheEmptyBoxStepThroughTheHorsesShownAcrossStarts) {
    EXPECT_EQ(features_.Do(Command::kUp), KeyAnswer::kHandled);  // no history: the box stays empty
    EXPECT_EQ(view_.box, "");
    Look("alpha");
    Look("sample runner");
    Look("BETA", {stalvo::testing::PickLine(0)});  // a blank line picked: no horse, none kept
    Look("ALPHA");
    EXPECT_EQ(features_.Do(Command::kUp), KeyAnswer::kHandled);
    EXPECT_EQ(view_.box, "ALPHA");
    features_.Do(Command::kUp);
    EXPECT_EQ(view_.box, "SAMPLE RUNNER");
    features_.Do(Command::kUp);
    EXPECT_EQ(view_.box, "SAMPLE RUNNER");
    features_.Do(Command::kDown);
    features_.Do(Command::kDown);
    EXPECT_EQ(view_.box, "");
    // Typed text is not replaced by the history, and the list takes the arrows first.
    Type("XY");
    EXPECT_EQ(features_.Do(Command::kUp), KeyAnswer::kPass);
    EXPECT_EQ(view_.box, "XY");

    features_.FlushRecent();
    RecordingFeatures later;
    MainFormFeatures next(later, set_.data, set_.dataFolder() + "Recent.txt");  // no windows
    next.Start();
    EXPECT_EQ(next.recent().names(), (Names{"ALPHA", "SAMPLE RUNNER"}));
}

TEST_F(MainFormFeaturesTest, LegendGraphCopySaveAndPrintOfTheShownReport) {
    EXPECT_EQ(features_.Do(Command::kLegend), KeyAnswer::kHandled);
    EXPECT_EQ(legend_.text, LegendText());

    EXPECT_EQ(features_.Do(Command::kGraph), KeyAnswer::kHandled);
    ASSERT_TRUE(graph_.graph.has_value());
    EXPECT_TRUE(graph_.graph->starts.empty());  // nothing looked up yet

    Look("SAMPLE RUNNER");
    const std::string report = stalvo::testing::ReadFile(set_.reportPath());
    features_.Do(Command::kGraph);
    EXPECT_EQ(graph_.graph->horseName, "SAMPLE RUNNER");
    EXPECT_EQ(graph_.graph->starts.size(), 3u);

    features_.Do(Command::kCopy);
    EXPECT_EQ(view_.clipboard, ReportAsUtf8(report, LineEnds::kLineFeeds));

    EXPECT_EQ(features_.Do(Command::kSave), KeyAnswer::kHandled);  // cancelled: nothing written
    view_.save = SaveChoice{set_.dataFolder() + "saved.txt", 1};
    features_.Do(Command::kSave);
    EXPECT_EQ(stalvo::testing::ReadFile(set_.dataFolder() + "saved.txt"), report);
    view_.save = SaveChoice{set_.dataFolder() + "no/saved.txt", 0};
    features_.Do(Command::kSave);
    EXPECT_EQ(view_.errors, (Names{"Invalid filename."}));

    EXPECT_EQ(view_.offered, std::string("Docs") + kPathSeparator + "SAMPLE RUNNER 2018-06-30.txt");

    features_.Do(Command::kPrint);
    EXPECT_EQ(view_.printed, report);
    EXPECT_EQ(view_.offered, std::string("Docs") + kPathSeparator + "SAMPLE RUNNER 2018-06-30.pdf");
    EXPECT_EQ(view_.printTitle.horseName, "SAMPLE RUNNER");
    EXPECT_EQ(view_.printTitle.madeFor, DateToDayNumber({2018, 6, 30}));
    EXPECT_EQ(view_.printTitle.dataFolder, set_.dataFolder());
    view_.printFails = true;
    features_.Do(Command::kPrint);
    EXPECT_EQ(view_.errors.back(), "File access denied.");

    // A run that shows no horse leaves no graph behind.
    Look("NEVER STARTED");
    features_.Do(Command::kGraph);
    EXPECT_TRUE(graph_.graph->starts.empty());
}

// A print dialog with nothing to print on, or asked for a file, hands the report on as the PDF
// file it offered: the save dialog suggests it, and the file the user chooses is written whole.
// A dialog that chose the PDF file itself gets the same PDF there, with no second dialog.
TEST_F(MainFormFeaturesTest, WithoutAPrinterOrAskedForAFileThePrintBecomesThePdfOffered) {
    Look("SAMPLE RUNNER");
    const std::string report = stalvo::testing::ReadFile(set_.reportPath());
    const std::string pdf = set_.dataFolder() + "printed.pdf";
    struct Case {
        const char* name;
        PrintEnd end;
        bool asks;
    };
    for (const Case& c : {Case{"printed", PrintEnd::kPrinted, false},
                          Case{"cancelled", PrintEnd::kCancelled, false},
                          Case{"no printer", PrintEnd::kNoPrinter, true},
                          Case{"to a file", PrintEnd::kToFile, true},
                          Case{"to the PDF the dialog chose", PrintEnd::kToPdf, false}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(pdf);
        view_.saveRequests.clear();
        view_.printEnd = c.end;
        view_.printPdf = c.end == PrintEnd::kToPdf ? pdf : std::string();
        view_.save = SaveChoice{pdf, 0};
        features_.Do(Command::kPrint);
        ASSERT_EQ(view_.saveRequests.size(), c.asks ? 1u : 0u);
        const bool written = c.asks || c.end == PrintEnd::kToPdf;
        EXPECT_EQ(std::filesystem::exists(pdf), written);
        if (written) {
            EXPECT_EQ(stalvo::testing::ReadFile(pdf), ReportPdf(report, view_.printTitle));
        }
        if (!c.asks) {
            continue;
        }
        const SaveRequest& asked = view_.saveRequests.front();
        EXPECT_EQ(asked.title, kPdfSaveTitle);
        EXPECT_EQ(asked.path,
                  std::string("Docs") + kPathSeparator + "SAMPLE RUNNER 2018-06-30.pdf");
        ASSERT_EQ(asked.types.size(), 1u);
        EXPECT_EQ(asked.types[0].pattern, "*.pdf");
        EXPECT_EQ(asked.extension, "pdf");
    }
    EXPECT_TRUE(view_.errors.empty());

    // The save dialog cancelled: nothing written. A folder that is not there: the error box,
    // and no file left behind.
    view_.printEnd = PrintEnd::kNoPrinter;
    view_.printPdf.clear();
    view_.save.reset();
    std::filesystem::remove(pdf);
    features_.Do(Command::kPrint);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    view_.save = SaveChoice{set_.dataFolder() + "no" + kPathSeparator + "printed.pdf", 0};
    features_.Do(Command::kPrint);
    EXPECT_EQ(view_.errors, (Names{"Invalid filename."}));
    EXPECT_FALSE(std::filesystem::exists(set_.dataFolder() + "no"));
}

TEST_F(MainFormFeaturesTest, AnOpenGraphFollowsEveryReportShownAndTheWindowsOpenBesideTheMain) {
    view_.position = {0, 100};
    view_.size = {820, 660};
    legend_.size = {762, 792};
    graph_.size = {720, 420};
    features_.Do(Command::kGraph);
    EXPECT_TRUE(graph_.opened);
    EXPECT_EQ(graph_.position, (Point{820, 100}));  // right of the main window
    features_.Do(Command::kLegend);
    EXPECT_EQ(legend_.text, LegendText());
    EXPECT_TRUE(legend_.opened);
    EXPECT_EQ(view_.position, (Point{0, 100}));  // the graph is open: the main window stays
    // A lookup however made (typed, a suggestion, the picker, the history) redraws the graph.
    Look("SAMPLE RUNNER");
    EXPECT_EQ(graph_.graph->horseName, "SAMPLE RUNNER");
    Look("NEVER STARTED");
    EXPECT_EQ(graph_.graph->horseName, "NEVER STARTED");  // found, without races to draw
    EXPECT_TRUE(graph_.graph->starts.empty());
    const int drawn = graph_.drawn;
    const int opens = graph_.opens;
    features_.Do(Command::kUp);  // the history puts a name in the box, nothing is shown yet
    EXPECT_EQ(graph_.drawn, drawn);
    EXPECT_EQ(graph_.opens, opens);  // nothing opened by a report either
    // A closed graph is left alone until F2.
    graph_.opened = false;
    Look("SAMPLE RUNNER");
    EXPECT_EQ(graph_.drawn, drawn);
    features_.Do(Command::kGraph);
    EXPECT_EQ(graph_.graph->horseName, "SAMPLE RUNNER");
}

// Another set renamed in over the open one, as `stalvo-data build` does: the next letters are
// completed from the new set's horse files, not from the old ones still held open.
TEST_F(MainFormFeaturesTest, SuggestionsComeFromASetRenamedIn) {
    Type("l");
    ASSERT_EQ(view_.list, (Names{"LATE NEWS", "LOST CHAIN"}));
    const std::string staging = set_.dataFolder() + "staging/";
    std::filesystem::create_directory(staging);
    datatool::BuildDataSetFromFile(stalvo::testing::FixturePath("first_day.json"), staging);
    for (const auto& file : std::filesystem::directory_iterator(staging)) {
        std::error_code error;
        platform::MoveFileOver(file.path(), set_.dataFolder() + file.path().filename().string(),
                               error);
        ASSERT_FALSE(error) << file.path();
    }
    Type("f");
    EXPECT_EQ(view_.list, (Names{"FIRST STARTER"}));
    Type("l");
    EXPECT_FALSE(view_.listShown);
}

TEST_F(MainFormFeaturesTest, AnUnreadableHorseIndexGivesNoSuggestions) {
    set_.data.horses.indexFile().Close();
    EXPECT_NO_THROW(Type("AL"));
    EXPECT_FALSE(view_.listShown);
}

// Stands in for the shell's posted event: WaitForWork() returns once the worker has woken
// the window thread again, or after ten seconds.
class WakeSignal final : public Wake {
  public:
    void WakeWindowThread() override {
        std::lock_guard lock(mutex_);
        ++wakes_;
        woken_.notify_all();
    }
    bool WaitForWork(int seen) {
        std::unique_lock lock(mutex_);
        return woken_.wait_for(lock, std::chrono::seconds(10), [&] { return wakes_ != seen; });
    }
    int wakes() {
        std::lock_guard lock(mutex_);
        return wakes_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
};

// Collects what the worker finished, as the shell's posted event would, until done() holds.
// The count is read before each collection, so a wake-up that came before the wait is not lost.
bool WorkUntil(MainFormFeatures& features, WakeSignal& wake, const std::function<bool()>& done) {
    for (;;) {
        const int seen = wake.wakes();
        features.OnWorkerWoke();
        if (done()) {
            return true;
        }
        if (!wake.WaitForWork(seen)) {
            return false;
        }
    }
}

TEST_F(MainFormFeaturesTest, TheChartAndRecordsWaitForTheWorkerAndEnterRunsARunner) {
    WakeSignal wake;
    BackgroundWork work(set_.dataFolder(), set_.dataFolder() + "Runners.map", wake);
    features_.SetBackground(&work);
    const auto workUntil = [&](const std::function<bool()>& done) {
        return WorkUntil(features_, wake, done);
    };
    // Before a block there is nothing to chart, and nothing is asked of the worker. The window
    // opens beside the main window.
    EXPECT_EQ(features_.Do(Command::kChart), KeyAnswer::kHandled);
    EXPECT_EQ(chart_.lines, Names{"No start to chart: look up a horse with races first."});
    EXPECT_TRUE(chart_.opened);
    EXPECT_EQ(chart_.position, (Point{view_.position.x + view_.size.width, view_.position.y}));

    Look("SAMPLE RUNNER");
    EXPECT_EQ(features_.Do(Command::kChart), KeyAnswer::kHandled);
    EXPECT_EQ(chart_.lines.at(0).rfind("Finding the horses of every race", 0), 0u);
    EXPECT_EQ(features_.Do(Command::kRecords), KeyAnswer::kHandled);
    EXPECT_EQ(records_.lines.at(0).rfind("Finding the horses of every race", 0), 0u);
    ASSERT_TRUE(workUntil([&] { return chart_.lines.size() > 1 && records_.lines.size() > 1; }));
    EXPECT_EQ(records_.lines.at(0), "TRAINERS AND JOCKEYS OF SAMPLE RUNNER");
    // The newest start's race, SAMPLE RUNNER's own line chosen; Enter runs it as if typed.
    ASSERT_GE(chart_.selected, 0);
    EXPECT_NE(chart_.lines.at(static_cast<std::size_t>(chart_.selected)).find("SAMPLE RUNNER"),
              std::string::npos);
    EXPECT_EQ(features_.Do(Command::kRun, ViewerWindow::kChart), KeyAnswer::kHandled);
    EXPECT_EQ(view_.runs.back(), "SAMPLE RUNNER");

    // Copy, save and print take the text of the window they are pressed in.
    features_.Do(Command::kCopy, ViewerWindow::kChart);
    EXPECT_EQ(view_.clipboard.substr(0, 32), "START 1 OF 3 OF SAMPLE RUNNER (T");
    features_.Do(Command::kPrint, ViewerWindow::kRecords);
    EXPECT_EQ(view_.printed->substr(0, 12), "TRAINERS AND");
    EXPECT_EQ(view_.offered,
              std::string("Docs") + kPathSeparator + "SAMPLE RUNNER records 2018-06-30.pdf");
    // F1 in the chart is the legend's.
    features_.Do(Command::kLegend, ViewerWindow::kChart);
    EXPECT_TRUE(legend_.opened);
    features_.Do(Command::kClose, ViewerWindow::kChart);
    EXPECT_FALSE(chart_.opened);
    features_.Do(Command::kClose, ViewerWindow::kRecords);
    EXPECT_FALSE(records_.opened);

    // A later word finds a name once the word index is there.
    ASSERT_TRUE(workUntil([&] { return work.words() != nullptr; }));
    Type("RUNNER");
    EXPECT_EQ(view_.list, (Names{"SAMPLE RUNNER"}));
}

// A lookup after midnight makes its block for the new day: the records count the 365 days to
// it, never with the map counted for the day before, and the chart waits for that map too.
TEST_F(MainFormFeaturesTest, AfterMidnightTheRecordsCountTheDaysToTheNewDay) {
    WakeSignal wake;
    BackgroundWork work(set_.dataFolder(), set_.dataFolder() + "Runners.map", wake);
    features_.SetBackground(&work);
    const auto header = [&] { return records_.lines.size() > 2 ? records_.lines[2] : ""; };
    Look("SAMPLE RUNNER");
    features_.Do(Command::kRecords);
    ASSERT_TRUE(WorkUntil(features_, wake, [&] { return records_.lines.size() > 2; }));
    EXPECT_NE(header().find("365 days to 29Jun18"), std::string::npos) << header();
    features_.Do(Command::kChart);
    ASSERT_TRUE(WorkUntil(features_, wake, [&] { return chart_.selected >= 0; }));

    Look("SAMPLE RUNNER", {}, {2018, 7, 1});
    EXPECT_EQ(records_.lines.at(0).rfind("Finding the horses of every race", 0), 0u)
        << "the map of the day before was used: " << header();
    EXPECT_EQ(chart_.lines.at(0).rfind("Finding the horses of every race", 0), 0u);
    ASSERT_TRUE(WorkUntil(features_, wake, [&] { return records_.lines.size() > 2; }));
    EXPECT_NE(header().find("365 days to 30Jun18"), std::string::npos) << header();
}

// A data file gone from the folder: the worker's error is shown once, the windows say so, and
// nothing is asked of the worker again until F3 or F4.
TEST_F(MainFormFeaturesTest, AMapThatCannotBeMadeIsReportedOnceAndNotRetriedByItself) {
    WakeSignal wake;
    BackgroundWork work(set_.dataFolder(), set_.dataFolder() + "Runners.map", wake);
    features_.SetBackground(&work);
    Look("SAMPLE RUNNER");
    // Moved out of the folder (Windows keeps a removed file that is still open under its name
    // until the last handle goes); the viewer keeps its copy open.
    std::filesystem::rename(set_.dataFolder() + "jockey.MAP", set_.dataFolder() + "jockey.old");
    features_.Do(Command::kRecords);
    ASSERT_TRUE(WorkUntil(features_, wake, [&] { return !view_.errors.empty(); }));
    EXPECT_EQ(view_.errors, (Names{"File not found."}));
    EXPECT_EQ(records_.lines.at(0).rfind("The runners could not be found", 0), 0u);
    EXPECT_FALSE(work.runnerBusy());
    features_.OnWorkerWoke();  // a late wake-up asks nothing
    EXPECT_FALSE(work.runnerBusy());
    EXPECT_EQ(view_.errors.size(), 1u);
    features_.Do(Command::kChart);  // a key asks again
    EXPECT_TRUE(work.runnerBusy());
}

// HORSE.IDX replaced while the viewer runs: the word index is made again on the worker from the
// new file, and a later word offers its names, no longer those of the file before.
TEST_F(MainFormFeaturesTest, AReplacedHorseIndexGetsAWordIndexOfItsOwn) {
    WakeSignal wake;
    BackgroundWork work(set_.dataFolder(), set_.dataFolder() + "Runners.map", wake);
    features_.SetBackground(&work);
    ASSERT_TRUE(WorkUntil(features_, wake, [&] { return work.words() != nullptr; }));
    Type("RUNNER");
    EXPECT_EQ(view_.list, (Names{"SAMPLE RUNNER"}));

    test::ScratchFolder scratch("stalvo-words");
    const std::string other = scratch.Sub("Other");
    datatool::BuildDataSetFromFile(stalvo::testing::FixturePath("first_day.json"), other);
    std::filesystem::copy_file(other + "HORSE.IDX", set_.dataFolder() + "HORSE.new");
    std::error_code error;
    platform::MoveFileOver(set_.dataFolder() + "HORSE.new", set_.dataFolder() + "HORSE.IDX", error);
    ASSERT_FALSE(error);
    Type("STARTER");
    ASSERT_TRUE(WorkUntil(features_, wake, [&] {
        return work.words() != nullptr &&
               work.words()->stamp() == set_.data.horses.indexFile().FileStamp();
    }));
    Type("STARTER");
    EXPECT_EQ(view_.list, (Names{"FIRST STARTER"}));
    Type("RUNNER");
    EXPECT_TRUE(view_.list.empty());
}

}  // namespace
}  // namespace stalvo::viewer
