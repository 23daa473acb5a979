// The main window's handlers on a recording view: creation, the name box's focus, keys and
// pasting, the exit handler's run and its errors, the pane and label clicks.
#include "viewer/main_form_logic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "common/layout.h"
#include "data/race_map_file.h"
#include "recording_views.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer::testing {
namespace {

namespace fs = std::filesystem;

constexpr CalendarDate kToday{2018, 8, 1};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A profile with the viewer's fixture data set, and the five windows' logic on recording views.
class MainFormLogicTest : public ::testing::Test {
  protected:
    explicit MainFormLogicTest(bool withData = true) {
        fs::create_directories(DataFolder(profile()));
        fs::create_directories(ExecFolder(profile()));
        if (withData) {
            datatool::BuildDataSetFromFile(
                std::string(STALVO_SOURCE_DIR) + "/tests/viewer_qt/viewer_set.json",
                DataFolder(profile()));
        }
    }

    std::string profile() const { return folder_.path() + "home"; }
    std::string reportPath() const { return ReportFilePath(profile()); }

    MainFormLogic& Create() {
        ViewerSetup setup;
        setup.profile = profile();
        setup.ownPath = "/opt/stalvo/Stalvo32";
        setup.createShortcut = [this](const std::string& target, const std::string& title) {
            shortcuts.push_back(target + "|" + title);
        };
        setup.today = [] { return kToday; };
        logic_ = std::make_unique<MainFormLogic>(view, setup);
        view.logic = logic_.get();
        horses.FormCreate();
        logic_->SetSecondaryWindows(
            {&horses, &trainers, &jockeys, &pixels, nullptr, nullptr, &chart, &records});
        logic_->FormCreate();
        logic_->FormShow();
        return *logic_;
    }

    // What the run writes for `name` when the picker is not needed.
    std::string Expected(const std::string& name) {
        DataSet data;
        data.OpenAll(DataFolder(profile()));
        MemoryReportTarget target;
        NeighbourData neighbours;
        RunReport(data, name, kToday, target, horses, neighbours);
        data.CloseAll();
        return target.text();
    }

    test::ScratchFolder folder_{"stalvo-viewer-logic"};
    RecordingMainView view;
    RecordingHorseIndexView pickerView;
    RecordingModalWindow<ModalView> trainerView;
    RecordingModalWindow<ModalView> jockeyView;
    RecordingPixelsView pixelsView;
    HorseIndexLogic horses{pickerView};
    IndexWindowLogic trainers{trainerView, IndexWindowLogic::Placement::kCentred};
    IndexWindowLogic jockeys{jockeyView, IndexWindowLogic::Placement::kAsDesigned};
    PixelDumpLogic pixels{pixelsView};
    RecordingLinesView chart;
    RecordingLinesView records;
    std::vector<std::string> shortcuts;

  private:
    std::unique_ptr<MainFormLogic> logic_;
};

class NoDataTest : public MainFormLogicTest {
  protected:
    NoDataTest() : MainFormLogicTest(false) {}
};

TEST_F(MainFormLogicTest, CreationOpensTheDataAndShowsTheRulerOrTheLastReport) {
    MainFormLogic& logic = Create();
    EXPECT_EQ(view.title, "/opt/stalvo/Stalvo32");
    EXPECT_EQ(shortcuts, std::vector<std::string>{"/opt/stalvo/Stalvo32|Quillmere STALVO-32"});
    EXPECT_TRUE(logic.data().charts.isOpen() && logic.data().horses.isOpen());
    EXPECT_TRUE(logic.data().jockeys.files().isOpen() && logic.data().trainers.files().isOpen());
    EXPECT_EQ(view.grid, TextGrid::Ruler());
    EXPECT_EQ(view.background, kDesktopColour);
    EXPECT_TRUE(view.errors.empty());
    logic.FormClose();
    EXPECT_FALSE(logic.data().charts.isOpen() || logic.data().horses.isOpen());

    std::ofstream(reportPath(), std::ios::binary) << "last\r\nreport\r\n";
    Create();
    EXPECT_EQ(view.grid.Text(), "last\nreport");
}

TEST_F(MainFormLogicTest, AtStartTheNameBoxHasTheFocusAndTheSolidCaret) {
    Create();
    EXPECT_EQ(view.focus, RecordingMainView::kNameBox);
    EXPECT_EQ(view.caret, MainDesign(kDesignDpi).caret);
    // Centred by the window's outer size in the screen's work area.
    EXPECT_EQ(view.position, (Point{(1920 - 100) / 2, (1040 - 50) / 2}));
}

TEST_F(NoDataTest, CreationErrorSkipsTheRestAndTheWindowRunsOn) {
    std::ofstream(reportPath(), std::ios::binary) << "kept\r\n";
    MainFormLogic& logic = Create();
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.errors[0].text, "File not found.");
    EXPECT_EQ(view.title, "/opt/stalvo/Stalvo32");
    EXPECT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(view.grid, TextGrid::Ruler());  // the last report was not loaded
    view.Type("silver dawn\r");
    EXPECT_EQ(view.errors.size(), 2u);
    EXPECT_EQ(view.name, "SILVER DAWN");
    logic.FormClose();
}

TEST_F(MainFormLogicTest, OnlyFocusMovesWithinTheWindowEnterOrLeaveTheBox) {
    struct Case {
        FocusCause cause;
        bool runs;
    };
    const Case cases[] = {{FocusCause::kWithinWindow, true},
                          {FocusCause::kWindowSwitch, false},
                          {FocusCause::kModalWindow, false}};
    for (const Case& c : cases) {
        MainFormLogic& logic = Create();
        fs::remove(reportPath());
        view.name = "alpine lad";
        logic.OnNameBoxFocusLost(c.cause);
        EXPECT_EQ(fs::exists(reportPath()), c.runs) << static_cast<int>(c.cause);
        view.name = "KEPT";
        logic.OnNameBoxFocused(c.cause);
        // Entering the box clears it; focus coming back with the window keeps the text.
        EXPECT_EQ(view.name, c.runs ? "" : "KEPT") << static_cast<int>(c.cause);
        logic.FormClose();
    }
}

TEST_F(MainFormLogicTest, TypingAndPastingFollowTheBoxRules) {
    MainFormLogic& logic = Create();
    struct Case {
        const char* typed;
        const char* held;
    };
    const Case cases[] = {
        {"1a2b", "AB"},
        {"miss o'hara-2", "MISS O'HARA-"},
        {"caf\xE9 \xF7\xFF", "CAF\xC9 \xF7\xFF"},  // the division sign and y-diaeresis stay
        {"abcdefghijklmnopqrstuvwxyzabcdefg", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"},
    };
    for (const Case& c : cases) {
        view.name.clear();
        view.Type(c.typed);
        EXPECT_EQ(view.name, c.held) << c.typed;
        // Pasting the same text at once gives the same box.
        EXPECT_EQ(logic.OnNameChanged(c.typed), c.held) << c.typed;
    }
    // One answer per character: what the box types, what it drops.
    for (const char dropped : {'7', '0', '\r', '\t', '\x1b'}) {
        EXPECT_EQ(logic.OnNameChar(dropped), KeyAnswer::kDrop) << int{dropped};
    }
    for (const char passed : {'x', ' ', '\'', '\b', '\x16', '\xE9'}) {
        EXPECT_EQ(logic.OnNameChar(passed), KeyAnswer::kPass) << int{passed};
    }
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormLogicTest, EnterRunsTheReportShowsItAndReadiesTheBox) {
    Create();
    view.Type("silver dawn\r");
    const std::string expected = Expected("SILVER DAWN");
    EXPECT_EQ(ReadFile(reportPath()), expected);
    EXPECT_EQ(view.grid, TextGrid::FromReport(expected));
    EXPECT_EQ(view.name, "");
    EXPECT_EQ(view.focus, RecordingMainView::kNameBox);
    EXPECT_EQ(view.caret, MainDesign(kDesignDpi).caret);
    EXPECT_EQ(view.background, kBlack);

    // An empty box runs too: the report file and the pane are emptied.
    view.Type("\r");
    EXPECT_EQ(ReadFile(reportPath()), "");
    EXPECT_EQ(view.grid.RowCount(), 0);
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormLogicTest, AfterAnErrorTheKeptNameIsSelectedSoTypingReplacesIt) {
    Create();
    view.Type("silver dawn\r");
    const TextGrid good = view.grid;
    fs::rename(ExecFolder(profile()), profile() + "/away");
    view.Type("copper kettle\r");
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_EQ(view.grid, good);
    EXPECT_EQ(view.name, "COPPER KETTLE");
    EXPECT_TRUE(view.selected);
    EXPECT_EQ(view.focus, RecordingMainView::kNameBox);
    EXPECT_EQ(view.caret, MainDesign(kDesignDpi).caret);

    fs::rename(profile() + "/away", ExecFolder(profile()));
    view.Type("alpine lad\r");
    EXPECT_EQ(ReadFile(reportPath()), Expected("ALPINE LAD"));
    EXPECT_EQ(view.errors.size(), 1u);
}

// The run writes its report file whole when it ends, so a report file removed while the picker
// is open does not take the run's report with it.
TEST_F(MainFormLogicTest, AReportFileRemovedWhileThePickerIsOpenIsWrittenAgain) {
    Create();
    pickerView.whenShown = [&] {
        fs::remove(reportPath());
        pickerView.whenShown = nullptr;
    };
    view.Type("silver\r");
    EXPECT_EQ(pickerView.showings, 1);
    EXPECT_TRUE(fs::exists(reportPath()));
    EXPECT_TRUE(view.errors.empty());
}

// The main window closed while the picker is open inside a run: the run then fails on the
// closed files, and nothing is focused, selected or given a caret in a window that is gone.
TEST_F(MainFormLogicTest, AWindowClosedDuringThePickerIsLeftAlone) {
    MainFormLogic& logic = Create();
    pickerView.whenShown = [&] {
        pickerView.whenShown = nullptr;
        view.focus = RecordingMainView::kNone;  // the window goes, and its focus with it
        view.caret = {};
        logic.FormClose();
    };
    view.Type("silver\r");
    EXPECT_GE(pickerView.showings, 1);
    EXPECT_EQ(view.focus, RecordingMainView::kNone);
    EXPECT_FALSE(view.selected);
    EXPECT_EQ(view.caret, Size{});
}

TEST_F(MainFormLogicTest, PaneAndLabelClicks) {
    MainFormLogic& logic = Create();
    view.position = {300, 200};
    logic.GLASSClick();
    EXPECT_EQ(view.position, (Point{300, 0}));

    logic.GLASSDblClick();
    EXPECT_EQ(pixelsView.showings, 1);
    EXPECT_EQ(pixelsView.pixels, "1920 x 1080");
    EXPECT_EQ(pixelsView.dpi, "96 dpi");
    EXPECT_EQ(pixelsView.position, CentredIn(pixelsView.size, kTestScreen.workArea));

    EXPECT_EQ(trainerView.showings + jockeyView.showings, 0);
    jockeyView.position = kDesignedPlace;
    logic.TrainerLabelClick();
    logic.JockeyLabelClick();
    EXPECT_EQ(trainerView.showings, 1);
    EXPECT_EQ(trainerView.position, CentredIn(trainerView.size, kTestScreen.workArea));
    EXPECT_EQ(jockeyView.showings, 1);
    EXPECT_EQ(jockeyView.position, kDesignedPlace);
    EXPECT_TRUE(view.errors.empty());
}

// Every key in the chart and records windows is the key table's: what it binds there is done,
// the rest is dropped, never left to the list (which would move its mark on its own).
TEST_F(MainFormLogicTest, TheChartAndRecordsWindowsTakeEveryKey) {
    MainFormLogic& logic = Create();
    view.Type("SILVER DAWN\r");
    struct KeyCase {
        ViewerWindow where;
        KeyStroke stroke;
        KeyAnswer answer;
    };
    const KeyCase cases[] = {
        {ViewerWindow::kChart, {Key::kTab}, KeyAnswer::kDrop},
        {ViewerWindow::kChart, {LetterKey('A')}, KeyAnswer::kDrop},
        {ViewerWindow::kRecords, {Key::kEnter}, KeyAnswer::kDrop},
        {ViewerWindow::kRecords, {Key::kPageDown}, KeyAnswer::kDrop},
        {ViewerWindow::kMain, {Key::kTab}, KeyAnswer::kPass},
        {ViewerWindow::kChart, {Key::kDown}, KeyAnswer::kHandled},
        {ViewerWindow::kRecords, {LetterKey('C'), true}, KeyAnswer::kHandled},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(logic.OnKeyDown(c.where, c.stroke), c.answer)
            << static_cast<int>(c.where) << " " << static_cast<int>(c.stroke.key);
    }
    EXPECT_FALSE(chart.opened);  // none of these opens a window
    EXPECT_EQ(logic.OnKeyDown(ViewerWindow::kMain, {FunctionKey(3)}), KeyAnswer::kHandled);
    EXPECT_TRUE(chart.opened);
    EXPECT_EQ(logic.OnKeyDown(ViewerWindow::kChart, {Key::kEscape}), KeyAnswer::kHandled);
    EXPECT_FALSE(chart.opened);
    EXPECT_TRUE(view.errors.empty());
}

// Counts the worker's wake-ups, as a shell's posted event would see them.
class CountedWake final : public Wake {
  public:
    void WakeWindowThread() override {
        std::lock_guard lock(mutex_);
        ++wakes_;
        woken_.notify_all();
    }
    // Waits, ten seconds at most, for a wake-up after the `seen`th.
    bool WaitPast(int seen) {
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

// The worker the logic makes for a shell works on the profile's folders: F3 has it read the
// profile's data set and write the runner map into its exec folder.
TEST_F(MainFormLogicTest, TheWorkerItMakesMapsTheProfilesRunnersIntoItsExecFolder) {
    MainFormLogic& logic = Create();
    CountedWake wake;
    std::unique_ptr<BackgroundWork> work = logic.MakeBackgroundWork(wake);
    view.Type("SILVER DAWN\r");
    EXPECT_EQ(logic.OnKeyDown(ViewerWindow::kMain, {FunctionKey(3)}), KeyAnswer::kHandled);
    bool charted = false;
    for (int seen = wake.wakes(); !charted; seen = wake.wakes()) {
        logic.features().OnWorkerWoke();
        charted = chart.lines.size() > 1;
        if (!charted && !wake.WaitPast(seen)) {
            break;
        }
    }
    EXPECT_TRUE(charted) << (chart.lines.empty() ? "" : chart.lines.front());
    EXPECT_TRUE(fs::is_regular_file(ExecFolder(profile()) + std::string(kRunnerMapFileName)));
    EXPECT_TRUE(view.errors.empty());
    work.reset();  // the worker ends before the logic, as the shells end it
}

TEST(SecondaryWindowsLogic, SplashAndDesignedPlaces) {
    RecordingSplashView splash;
    ShowSplash(splash);
    EXPECT_EQ(splash.title, "    initializing...");
    EXPECT_TRUE(splash.shown);
    EXPECT_EQ(splash.position, CentredIn(splash.size, kTestScreen.workArea));

    RecordingPixelsView pixelsView;
    PixelDumpLogic pixels(pixelsView);
    pixels.FormCreate();
    EXPECT_EQ(pixelsView.position, kDesignedPlace);
    EXPECT_EQ(pixelsView.pixels, "0000 x 0000 pixels");
    EXPECT_EQ(pixelsView.dpi, "000 dpi");
}

}  // namespace
}  // namespace stalvo::viewer::testing
