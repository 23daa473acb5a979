#include "shell_cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <tuple>

#include "common/layout.h"
#include "common/platform/process.h"
#include "common/program_texts.h"
#include "data/data_set.h"
#include "report/date_text.h"
#include "tests/support/filler_horses.h"
#include "tools/datatool/writer.h"
#include "viewer/box_drawing.h"
#include "viewer/design.h"
#include "viewer/legend.h"
#include "viewer/lines/field.h"
#include "viewer/print_layout.h"
#include "viewer/report_export.h"
#include "viewer/report_pdf.h"
#include "viewer/run/run_report.h"
#include "viewer/text_grid.h"

namespace stalvo::shells {

namespace {

using viewer::FunctionKey;
using viewer::LetterKey;

constexpr CalendarDate kToday{2018, 8, 1};

// The dpi the running cases' screen was given (RunnerArguments).
int runDpi = viewer::kDesignDpi;

// ---- helpers the cases share ----

// A picker line's name without the blanks that fill it to the field's width.
std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void Clear(Shell& shell) {
    for (std::size_t i = shell.NameText().size(); i > 0; --i) {
        shell.Press({Key::kBackspace});
    }
}

void Enter(Shell& shell, std::string_view name) {
    shell.Type(name);
    shell.Press({Key::kEnter});
}

std::string Report(Shell& shell) {
    return FileText(ReportFilePath(shell.Home()));
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

std::vector<int> Range(int first, int end) {
    std::vector<int> numbers;
    for (int i = first; i < end; ++i) {
        numbers.push_back(i);
    }
    return numbers;
}

// A chart or records window as its design makes it: its client size, and its columns whole in
// the font the shell got.
void AsDesigned(Shell& shell, Checks& check, Window window,
                const viewer::LinesWindowDesign& design) {
    const Rect client = shell.ClientOf(window);
    check.Equal(Size{client.width, client.height}, design.client,
                std::string(design.title) + ": the design's client size");
    check.True(shell.ListColumns(window) >= design.columns,
               std::string(design.title) + ": the design's columns fit (" +
                   std::to_string(shell.ListColumns(window)) + " shown)");
}

// Window pixels in device pixels.
int Device(int pixels, const ShellScale& scale) {
    return static_cast<int>(std::lround(pixels * scale.pixelRatio));
}

Size Device(Size size, const ShellScale& scale) {
    return {Device(size.width, scale), Device(size.height, scale)};
}

bool Near(Size got, Size expected) {
    return std::abs(got.width - expected.width) <= 1 && std::abs(got.height - expected.height) <= 1;
}

std::string Shown(Size size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// The legend as its design makes it: the client the design gives for the font the shell got,
// and its columns and lines whole in it, on a screen with room for them; and the graph at its
// design's client size. `when` names the opening.
void LegendAsDesigned(Shell& shell, Checks& check, const std::string& when) {
    const viewer::LegendDesign design = viewer::LegendDesignAt(shell.Scale().layoutDpi);
    const Size cells = shell.LegendCells();
    const Rect client = shell.ClientOf(Window::kLegend);
    check.Equal(Size{client.width, client.height}, viewer::LegendClient(design, shell.LegendCell()),
                "the legend at its " + when + ": the design's client for a cell of " +
                    Shown(shell.LegendCell()));
    check.True(cells.width >= design.columns && cells.height >= design.lines,
               "the legend at its " + when + ": " + std::to_string(design.columns) + " x " +
                   std::to_string(design.lines) + " characters shown whole (" + Shown(cells) +
                   " in a client of " + Shown(Size{client.width, client.height}) + ")");
}

void GraphAsDesigned(Shell& shell, Checks& check, const std::string& when) {
    const Rect client = shell.ClientOf(Window::kGraph);
    check.Equal(Size{client.width, client.height},
                viewer::GraphDesignAt(shell.Scale().layoutDpi).client,
                "the graph at its " + when + ": the design's client size");
}

void NoErrors(Shell& shell, Checks& check) {
    check.Equal(shell.Errors(), std::vector<std::string>{}, "error boxes");
}

// ---- the cases ----

// A new data set renamed over the open one, file by file as stalvo-data renames one in, while
// the windows stay open: the next lookup finds a horse only the new set has, with no picker and
// no error box.
void SetRenamedIn(Shell& shell, Checks& check) {
    namespace fs = std::filesystem;
    Enter(shell, "alpine lad");
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "ALPINE LAD"), "the old set's report");
    const std::string staging = (fs::path(shell.Home()) / "Staging").string() + kPathSeparator;
    datatool::BuildDataSet(FixtureJson(3), staging);
    for (const char* file : {"CHART.IDX", "CHART.MAP", "HORSE.IDX", "HORSE.MAP", "jockey.IDX",
                             "jockey.MAP", "trainer.IDX", "trainer.MAP"}) {
        std::error_code error;
        platform::MoveFileOver(staging + file, DataFolder(shell.Home()) + file, error);
        check.True(!error, std::string("renamed in: ") + file);
    }
    bool picker = false;
    shell.WhenModal([&](Window) { picker = true; });
    Enter(shell, "filler ab");
    check.True(!picker, "no picker for a horse of the new set");
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "FILLER AB"), "the new set's report");
    NoErrors(shell, check);
}

// Typing lists up to ten names in order; Down and Up choose (Up above the first line gives the
// typed text back); Escape closes the list; Enter looks the chosen name up.
void SuggestionKeys(Shell& shell, Checks& check) {
    shell.Type("fi");
    std::vector<std::string> fillers;
    for (char c = 'A'; c < 'A' + 10; ++c) {
        fillers.push_back(std::string("FILLER A") + c);
    }
    check.Equal(shell.Suggestions(), fillers, "twelve FILLER names, the first ten listed");
    check.Equal(shell.SuggestionSelected(), -1, "no name chosen while typing");
    shell.Press({Key::kDown});
    shell.Press({Key::kDown});
    check.Equal(shell.SuggestionSelected(), 1, "Down twice: the second name");
    shell.Press({Key::kUp});
    shell.Press({Key::kUp});
    check.Equal(shell.SuggestionSelected(), -1, "Up above the first line: no name chosen");
    check.Equal(shell.NameText(), "FI", "the typed text stays in the box");
    shell.Press({Key::kEscape});
    check.Equal(shell.Suggestions().size(), 0u, "Escape closes the list");
    check.Equal(shell.NameText(), "FI", "Escape keeps the typed text");
    // Once the word index is made, a name with a later word AL follows those beginning with it.
    const std::vector<std::string> al = {"ALPINE LAD", "FILLER AL"};
    const bool indexed = shell.WaitFor([&] {
        Clear(shell);
        shell.Type("al");
        return shell.Suggestions() == al;
    });
    check.True(indexed, "the list for 'al' once the word index is made");
    check.Equal(shell.Suggestions(), al, "the list for 'al'");
    shell.Press({Key::kDown});
    shell.Press({Key::kEnter});
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "ALPINE LAD"), "the report file");
    check.Equal(shell.Suggestions().size(), 0u, "the list closes with the lookup");
    check.Equal(shell.NameText(), "", "the name box after the lookup");
    NoErrors(shell, check);
}

void SuggestionClick(Shell& shell, Checks& check) {
    shell.Type("zi");
    check.Equal(shell.Suggestions(), std::vector<std::string>{"ZIP CODE"}, "the list for 'zi'");
    shell.ClickSuggestion(0);
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "ZIP CODE"), "the report file");
    check.Equal(shell.Suggestions().size(), 0u, "the list closes with the lookup");
    // The box keeps the keyboard: typing goes on into it.
    shell.Type("al");
    check.Equal(shell.NameText(), "AL", "the name box has the keyboard after the click");
    NoErrors(shell, check);
}

// A click is a press and a release over the same control (for the suggestions, the same line):
// a press that ends elsewhere clicks nothing, nor does a release no press on the control began,
// also right after a press that ended elsewhere.
void ClickIsPressAndReleaseOverOneControl(Shell& shell, Checks& check) {
    using Over = MainPoint::Over;
    const MainPoint background{Over::kBackground};
    const MainPoint trainer{Over::kLabel, 1};
    const MainPoint pane{Over::kPane};
    shell.Type("filler a");
    check.Equal(shell.Suggestions().size(), 3u, "the list for 'filler a'");
    shell.Drag({Over::kSuggestion, 0}, {Over::kSuggestion, 1});
    shell.Drag({Over::kSuggestion, 1}, background);
    shell.Drag(background, {Over::kSuggestion, 2});
    check.Equal(shell.NameText(), "FILLER A", "no suggestion taken");
    check.Equal(shell.Suggestions().size(), 3u, "the list stays");
    shell.Drag({Over::kSuggestion, 1}, {Over::kSuggestion, 1});
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "FILLER AB"), "a click on a line");

    bool opened = false;
    shell.WhenModal([&](Window) { opened = true; });
    shell.Drag(trainer, background);
    shell.Drag(background, trainer);
    check.True(!opened, "no window from a press or a release alone on TRAINER");
    shell.Drag(trainer, trainer);
    check.True(opened, "a click on TRAINER opens its window");

    const int top = shell.Frame(Window::kMain).top;
    check.True(top > 0, "the main window below the screen's top");
    shell.Drag(pane, background);
    shell.Drag(background, pane);
    check.Equal(shell.Frame(Window::kMain).top, top, "no move from a press or a release alone");
    shell.Drag(pane, pane);
    check.Equal(shell.Frame(Window::kMain).top, 0,
                "a click on the pane moves the window to the top");
    NoErrors(shell, check);
}

// A name not on file opens the picker: 15 whole lines, the arrows move inside them and slide
// the view at the top and bottom lines; Enter picks the selected line.
void PickerLinesAndSlide(Shell& shell, Checks& check) {
    std::string picked;
    shell.WhenModal([&](Window shown) {
        if (!check.Equal(static_cast<int>(shown), static_cast<int>(Window::kHorseIndex),
                         "the window that opens")) {
            return;
        }
        check.Equal(shell.PickerWholeLines(), Range(0, 15), "lines shown whole");
        check.Equal(shell.PickerSelected(), 7, "the selected line");
        for (int i = 0; i < 7; ++i) {
            shell.Press({Key::kDown});
        }
        check.Equal(shell.PickerSelected(), 14, "Down to the bottom line");
        check.Equal(shell.PickerWholeLines(), Range(0, 15), "lines shown whole at line 14");
        std::vector<std::string> before = shell.PickerLines();
        shell.Press({Key::kDown});
        std::vector<std::string> after = shell.PickerLines();
        check.Equal(shell.PickerSelected(), 14, "Down at the bottom line keeps the line");
        check.Equal(std::vector<std::string>(after.begin(), after.begin() + 14),
                    std::vector<std::string>(before.begin() + 1, before.end()),
                    "Down at the bottom line slides the names up by one");
        check.Equal(shell.PickerWholeLines(), Range(0, 15), "lines shown whole after the slide");
        for (int i = 0; i < 14; ++i) {
            shell.Press({Key::kUp});
        }
        check.Equal(shell.PickerSelected(), 0, "Up to the top line");
        before = shell.PickerLines();
        shell.Press({Key::kUp});
        after = shell.PickerLines();
        check.Equal(shell.PickerSelected(), 0, "Up at the top line keeps the line");
        check.Equal(std::vector<std::string>(after.begin() + 1, after.end()),
                    std::vector<std::string>(before.begin(), before.begin() + 14),
                    "Up at the top line slides the names down by one");
        check.Equal(shell.PickerWholeLines(), Range(0, 15), "lines shown whole at the top");
        shell.Press({Key::kDown});
        picked = Trimmed(shell.PickerLines()[1]);
        shell.Press({Key::kEnter});
    });
    Enter(shell, "filler b");
    check.True(!picked.empty(), "the picker showed");
    check.True(!shell.Shows(Window::kHorseIndex), "Enter closed the picker");
    check.Equal(Report(shell), ExpectedReport(shell.Home(), picked), "the report of the pick");
    NoErrors(shell, check);
}

// The first of `lines` that begins with `letters`; -1: none.
int FirstLineStarting(const std::vector<std::string>& lines, std::string_view letters) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(letters)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Letters typed in the picker select the first line that begins with them, upper or lower
// case; one that no line goes on with starts the letters again from itself; a letter no line
// begins with keeps the line. Enter then picks the line the letters chose.
void PickerLettersTyped(Shell& shell, Checks& check) {
    std::string picked;
    shell.WhenModal([&](Window shown) {
        if (!check.Equal(static_cast<int>(shown), static_cast<int>(Window::kHorseIndex),
                         "the window that opens")) {
            return;
        }
        check.Equal(FirstLineStarting(shell.PickerLines(), "Q"), -1, "no line begins with Q");
        shell.Press({viewer::LetterKey('Q')});
        check.Equal(shell.PickerSelected(), 7, "Q keeps the line");
        for (int i = 0; i < 15; ++i) {
            shell.Press({Key::kDown});  // to the last names
        }
        const std::vector<std::string> lines = shell.PickerLines();
        const int silver = FirstLineStarting(lines, "S");
        const int filler = FirstLineStarting(lines, "F");
        const int zip = FirstLineStarting(lines, "Z");
        check.True(silver >= 0 && filler >= 0 && zip >= 0, "lines begin with S, F and Z");
        shell.Press({viewer::LetterKey('S')});
        check.Equal(shell.PickerSelected(), silver, "S selects SILVER DAWN");
        shell.Press({viewer::LetterKey('F')});
        check.Equal(shell.PickerSelected(), filler, "SF: no line, F starts again");
        shell.Press({viewer::LetterKey('I')});
        check.Equal(shell.PickerSelected(), filler, "FI goes on on the same line");
        shell.Press({viewer::LetterKey('Z')});
        check.Equal(shell.PickerSelected(), zip, "FIZ: no line, Z starts again");
        check.Equal(shell.PickerLines(), lines, "letters never slide the view");
        picked = Trimmed(shell.PickerLines()[static_cast<std::size_t>(std::max(zip, 0))]);
        shell.Press({Key::kEnter});
    });
    Enter(shell, "filler b");
    check.Equal(picked, "ZIP CODE", "the line the letters chose");
    check.True(!shell.Shows(Window::kHorseIndex), "Enter closed the picker");
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "ZIP CODE"), "the report of the pick");
    NoErrors(shell, check);
}

// Up and Down in the empty box step through the names looked up before, newest first, also
// after the next start.
void RecentLookups(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    Enter(shell, "alpine lad");
    shell.Press({Key::kUp});
    check.Equal(shell.NameText(), "ALPINE LAD", "Up: the newest lookup");
    shell.Press({Key::kDown});
    check.Equal(shell.NameText(), "", "Down past the newest: the empty box");
    shell.Restart();
    shell.Press({Key::kUp});
    shell.Press({Key::kUp});
    check.Equal(shell.NameText(), "SILVER DAWN", "Up twice after the next start");
    shell.Press({Key::kEnter});
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "SILVER DAWN"), "the report file");
    NoErrors(shell, check);
}

// A first start with nothing in place: each box keeps its text and its file and adds a line
// that says what to put where. Once the data files and the exec folder are there, the next
// lookups work, without a restart.
void FirstStartWithoutData(Shell& shell, Checks& check) {
    namespace fs = std::filesystem;
    const std::string data = DataFolder(shell.Home());
    const std::string exec = ExecFolder(shell.Home());
    const std::size_t before = shell.Errors().size();
    shell.Restart([&] { fs::remove_all(InstallFolder(shell.Home())); });
    const std::string put = "Put the eight data files in " + data +
                            ":\nCHART.IDX, CHART.MAP, HORSE.IDX, HORSE.MAP, jockey.IDX, "
                            "jockey.MAP, trainer.IDX, trainer.MAP";
    std::vector<std::string> boxes = {"Invalid filename.\n" + data + "CHART.MAP\n" + put};
    check.Equal(shell.Errors(), boxes, "the box of the first start");
    Enter(shell, "alpine lad");
    boxes.push_back("I/O error 103.\n" + data +
                    "CHART.MAP: not opened at start: Invalid filename\n" + put);
    check.Equal(shell.Errors(), boxes, "the box of a lookup without the data");

    fs::create_directories(data);
    datatool::BuildDataSet(FixtureJson(0), data);
    Enter(shell, "alpine lad");
    boxes.push_back("Invalid filename.\n" + exec + "F1Memo.txt\nMake the folder " + exec +
                    ": the viewer writes its report file there.");
    check.Equal(shell.Errors(), boxes, "the box of a lookup without the exec folder");

    fs::create_directories(exec);
    Enter(shell, "alpine lad");
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "ALPINE LAD"), "the report file");
    check.Equal(shell.Errors(), boxes, "no box once both are in place");
    check.Equal(before, std::size_t{0}, "no box before");
}

// An error box is the program's standard box on every shell: titled with the program's name,
// whatever its file is called, its text and then the file and the advice, a line each.
void ErrorBoxOfTheProgram(Shell& shell, Checks& check) {
    namespace fs = std::filesystem;
    const std::string exec = ExecFolder(shell.Home());
    shell.Restart([&] { fs::remove_all(exec); });
    Enter(shell, "alpine lad");
    check.Equal(
        shell.Errors(),
        std::vector<std::string>{"Invalid filename.\n" + exec + "F1Memo.txt\nMake the folder " +
                                 exec + ": the viewer writes its report file there."},
        "the box's lines");
    check.Equal(shell.ErrorTitles(), std::vector<std::string>{kViewerName}, "its title");
}

// F1 shows the whole legend in a pane that fills its window; F2 from the legend's window too.
// Both windows keep their designed client at every opening, the first included.
void LegendWindowKeys(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    shell.Press({FunctionKey(1)});
    if (!check.True(shell.Shows(Window::kLegend), "F1 shows the legend")) {
        return;
    }
    check.Equal(shell.LegendText(), viewer::LegendText(), "the legend's text");
    const Rect client = shell.ClientOf(Window::kLegend);
    check.Equal(shell.LegendPane(), Rect{0, 0, client.width, client.height},
                "the legend's text fills its window");
    LegendAsDesigned(shell, check, "first opening");
    // Its lines fit across: no horizontal scroll bar that would do nothing; the vertical one
    // scrolls the lines the window does not show.
    const auto [across, down] = shell.LegendScrollBars();
    check.True(!across, "the legend shows no scroll bar across");
    check.True(down, "the legend shows its scroll bar down");
    shell.Press({FunctionKey(2)});  // the legend has the keyboard now
    if (check.True(shell.Shows(Window::kGraph), "F2 from the legend's window shows the graph")) {
        check.Equal(shell.GraphHorse(), "SILVER DAWN", "the graph's horse");
        GraphAsDesigned(shell, check, "first opening");
    }
    shell.Close(Window::kLegend);
    check.True(!shell.Shows(Window::kLegend), "the legend closes");
    shell.Activate(Window::kGraph);
    shell.Press({FunctionKey(1)});
    if (check.True(shell.Shows(Window::kLegend), "F1 from the graph's window shows the legend")) {
        LegendAsDesigned(shell, check, "second opening");
    }
    shell.Close(Window::kGraph);
    shell.Activate(Window::kLegend);
    shell.Press({FunctionKey(2)});
    if (check.True(shell.Shows(Window::kGraph), "F2 opens the graph again")) {
        GraphAsDesigned(shell, check, "second opening");
    }
    NoErrors(shell, check);
}

// An open graph shows the horse of every report shown after it, whichever way it came.
void GraphFollowsReports(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    shell.Press({FunctionKey(2)});
    if (!check.True(shell.Shows(Window::kGraph), "F2 shows the graph")) {
        return;
    }
    check.Equal(shell.GraphHorse(), "SILVER DAWN", "after F2");
    shell.Activate(Window::kMain);  // the graph took the keyboard
    Enter(shell, "alpine lad");
    check.Equal(shell.GraphHorse(), "ALPINE LAD", "after a typed name");
    shell.Type("zi");
    shell.ClickSuggestion(0);
    check.Equal(shell.GraphHorse(), "ZIP CODE", "after a suggestion click");
    shell.Press({Key::kUp});
    shell.Press({Key::kUp});
    shell.Press({Key::kEnter});
    check.Equal(shell.GraphHorse(), "ALPINE LAD", "after a recent lookup");
    std::string picked;
    shell.WhenModal([&](Window) {
        const std::vector<std::string> lines = shell.PickerLines();
        picked = lines.size() > 7 ? Trimmed(lines[7]) : "";
        check.Equal(lines.size(), 15u, "the picker's lines");
        check.Equal(shell.NameText(), "FILLER B", "the name box behind the picker");
        shell.Press({Key::kEnter});
    });
    Enter(shell, "filler b");
    check.Equal(shell.GraphHorse(), picked, "after a picker pick");
    check.True(shell.Shows(Window::kGraph), "the graph stays open");
    NoErrors(shell, check);
}

// Opens the legend, the graph, the chart and the records from the main window and checks where
// they stand: on the screen, clear of the name box, (`beside`) clear of the whole main window,
// and no two with their title bars on one another.
void CheckPlacement(Shell& shell, Checks& check, Size screen, bool beside) {
    Enter(shell, "silver dawn");
    const std::pair<Window, KeyStroke> windows[] = {{Window::kLegend, {FunctionKey(1)}},
                                                    {Window::kGraph, {FunctionKey(2)}},
                                                    {Window::kChart, {FunctionKey(3)}},
                                                    {Window::kRecords, {FunctionKey(4)}}};
    for (const auto& [window, key] : windows) {
        shell.Activate(Window::kMain);
        shell.Press(key);
    }
    const Rect main = shell.Frame(Window::kMain);
    const Rect area = shell.WorkArea();
    check.Equal(Device(Size{area.width, area.height}, shell.Scale()),
                viewer::Scaled(screen, runDpi), "the work area, device pixels");
    const char* const names[] = {"the legend", "the graph", "the chart", "the records"};
    std::vector<std::pair<std::string, Rect>> shown;
    for (std::size_t i = 0; i < std::size(windows); ++i) {
        const std::string name = names[i];
        if (!check.True(shell.Shows(windows[i].first), name + " shown")) {
            continue;
        }
        const Rect frame = shell.Frame(windows[i].first);
        check.True(Inside(frame, area), name + " is inside the work area");
        check.True(!beside || !Overlap(frame, main), name + " does not cover the main window");
        check.True(!Overlap(frame, shell.NameBoxFrame()), name + " leaves the name box free");
        // A title bar apart at least (where the screen has room for that).
        const int apart = Device(viewer::kCascadeStep, shell.Scale()) * 2 / 3;
        for (const auto& [before, at] : shown) {
            check.True(!beside || std::abs(frame.left - at.left) >= apart ||
                           std::abs(frame.top - at.top) >= apart,
                       name + " does not stand on " + before);
        }
        shown.emplace_back(name, frame);
    }
}

// On a 1920 × 1080 screen the windows open beside the main window.
void WindowsBesideTheMain(Shell& shell, Checks& check) {
    CheckPlacement(shell, check, kLargeScreen, true);
}

// On a screen with no room beside the main window they stay on it and leave the name box free.
void WindowsOnASmallScreen(Shell& shell, Checks& check) {
    CheckPlacement(shell, check, kSmallScreen, false);
}

// On a 1280 × 1024 screen, with no room beside the main window, the graph, the chart, the records
// and the legend opened one after another cascade: each keeps its title bar and at least half of
// itself in sight behind those opened after it (the last ones made shorter where that needs it).
void WindowsCascadeWithNoRoomBeside(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    const Rect area = shell.WorkArea();
    const int titleBar = Device(viewer::kCascadeStep, shell.Scale());
    const std::pair<Window, KeyStroke> windows[] = {{Window::kGraph, {FunctionKey(2)}},
                                                    {Window::kChart, {FunctionKey(3)}},
                                                    {Window::kRecords, {FunctionKey(4)}},
                                                    {Window::kLegend, {FunctionKey(1)}}};
    const char* const names[] = {"the graph", "the chart", "the records", "the legend"};
    std::vector<Rect> opened;
    for (std::size_t i = 0; i < std::size(windows); ++i) {
        shell.Activate(Window::kMain);
        shell.Press(windows[i].second);
        if (!check.True(shell.Shows(windows[i].first), std::string(names[i]) + " shown")) {
            return;
        }
        const Rect frame = shell.Frame(windows[i].first);
        check.True(Inside(frame, area), std::string(names[i]) + " is inside the work area");
        check.True(!Overlap(frame, shell.NameBoxFrame()),
                   std::string(names[i]) + " leaves the name box free");
        opened.push_back(frame);
    }
    for (std::size_t i = 0; i < opened.size(); ++i) {
        const std::vector<Rect> above(opened.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      opened.end());
        const double hidden = viewer::HiddenShare(opened[i], above);
        check.True(hidden <= 0.5, std::string(names[i]) + " shows at least half of itself (" +
                                      std::to_string(std::lround(hidden * 100)) + " % hidden)");
        for (std::size_t j = 0; j < above.size(); ++j) {
            check.True(
                !Overlap({opened[i].left, opened[i].top, opened[i].width, titleBar}, above[j]),
                std::string(names[i]) + "'s title bar is not under " + names[i + 1 + j]);
        }
    }
}

// Thirty characters fit the name box whole, with the caret after them.
void NameBoxFitsThirty(Shell& shell, Checks& check) {
    const std::string thirty(30, 'W');
    shell.Type(thirty);
    check.Equal(shell.NameText(), thirty, "the box's text");
    const NameFit fit = shell.NameBoxFit();
    check.Equal(fit.firstVisible, 0, "the first character shown");
    check.True(fit.caretRight <= fit.boxWidth, "the caret after the 30th character fits: right " +
                                                   std::to_string(fit.caretRight) + ", width " +
                                                   std::to_string(fit.boxWidth));
}

// A paste follows the typing rules: a TAB, a line break, another control character, a digit or
// a character the box cannot hold (an emoji) does not enter the box, and letters go in upper
// case, so that Enter looks up a name that can be typed.
void PasteFollowsTheTypingRules(Shell& shell, Checks& check) {
    shell.Paste(
        "alp\tine\x01 l\xF0\x9F\x90\x8E"
        "a2d\r\n");
    check.Equal(shell.NameText(), "ALPINE LAD", "the box's text after the paste");
    bool picker = false;
    shell.WhenModal([&](Window) { picker = true; });
    shell.Press({Key::kEnter});
    check.True(!picker, "no picker for the pasted name");
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "ALPINE LAD"), "its report");
    // An emoji alone among letters leaves no mark either.
    Clear(shell);
    shell.Paste(
        "zip c\xF0\x9F\x90\x8E"
        "ode");
    check.Equal(shell.NameText(), "ZIP CODE", "the box's text after a paste with an emoji");
    NoErrors(shell, check);
}

// What the box holds is the name rule's alone, on every shell: a letter the system's case map
// would take out of the box's 8-bit set (ÿ and µ have capitals only beyond it) stays as typed,
// and typing or pasting past thirty characters keeps the thirty the rule keeps (a paste's digits
// dropped before it is cut).
void NameBoxHoldsWhatTheRuleKeeps(Shell& shell, Checks& check) {
    shell.Type("\xFF\xB5 \xE9t\xE9 \xDF");
    check.Equal(shell.NameText(), "\xFF\xB5 \xC9T\xC9 \xDF", "ÿ, µ, é and ß typed");
    Clear(shell);
    shell.Type("abcdefghijklmnopqrstuvwxyz abcdefghij");
    check.Equal(shell.NameText(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC", "37 characters typed");
    Clear(shell);
    shell.Paste("a1b2c3d4e5f6g7h8i9j0 k1l2m3n4o5p6q7r8s9t0 uvwxyz");
    check.Equal(shell.NameText(), "ABCDEFGHIJ KLMNOPQRST UVWXYZ", "a paste of 48 with 20 digits");
    Clear(shell);
    shell.Paste("abcdefghijklmnopqrstuvwxyz abcdefghij\xC3\xBF");
    check.Equal(shell.NameText(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC", "a paste of 38");
    NoErrors(shell, check);
}

void CopyKey(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    shell.Type("ZIP");  // the box has the keyboard, with text in it
    shell.Press({LetterKey('C'), true});
    check.Equal(shell.Clipboard(),
                viewer::ReportAsUtf8(Report(shell), viewer::LineEnds::kLineFeeds), "the clipboard");
}

// Ctrl+S: the type chosen in the dialog decides the bytes; a cancelled dialog writes nothing.
void SaveKey(Shell& shell, Checks& check) {
    Enter(shell, "alpine lad");
    const std::string bytes = shell.Home() + kPathSeparator + "saved-bytes.txt";
    const std::string text = shell.Home() + kPathSeparator + "saved-text.txt";
    shell.AnswerSave(bytes, 1);
    shell.Press({LetterKey('S'), true});
    check.Equal(FileText(bytes), Report(shell), "saved as the report file's own bytes");
    shell.AnswerSave(text, 0);
    shell.Press({LetterKey('S'), true});
    check.Equal(FileText(text), viewer::ReportAsUtf8(Report(shell), viewer::LineEnds::kAsInReport),
                "saved as UTF-8 text");
    const std::string cancelled = shell.Home() + kPathSeparator + "cancelled.txt";
    shell.AnswerSave(std::nullopt, 0);
    shell.Press({LetterKey('S'), true});
    bool exists = true;
    FileText(cancelled, &exists);
    check.True(!exists, "a cancelled save writes nothing");
    NoErrors(shell, check);
}

// The file the print dialog offers: the horse and the day its block was made for (the shells'
// clock says 2018-08-01), in the documents folder.
std::string OfferedPdf(Shell& shell, const std::string& name) {
    return shell.Home() + "/Documents/" + name + " 2018-08-01.pdf";
}

void PrintKeyCancelled(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    shell.AnswerPrint(false);
    shell.Press({LetterKey('P'), true});
    bool exists = true;
    FileText(OfferedPdf(shell, "SILVER DAWN"), &exists);
    check.True(!exists, "a cancelled print writes nothing");
    NoErrors(shell, check);
}

// A line of text as a PDF reader reads it: what is not ASCII (box pieces, the house sign, a
// character the font has not) as a blank, blanks run together.
std::string ReadableLine(std::string_view utf8) {
    std::string line;
    bool blank = true;
    for (const char c : utf8) {
        const bool shown = c > ' ' && c < 0x7F && c != '?';
        if (shown) {
            line += c;
        } else if (!blank) {
            line += ' ';
        }
        blank = !shown;
    }
    if (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

// The pages of a PDF's text (pdftotext), each a list of its lines but the empty ones.
std::vector<std::vector<std::string>> PdfPages(const std::string& text) {
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (const char c : text) {
        if (c == '\n' || c == '\f') {
            if (std::string readable = ReadableLine(line); !readable.empty()) {
                pages.back().push_back(std::move(readable));
            }
            line.clear();
            if (c == '\f') {
                pages.emplace_back();
            }
        } else {
            line += c;
        }
    }
    if (pages.back().empty()) {
        pages.pop_back();
    }
    return pages;
}

// Ctrl+P offers Documents/SILVER DAWN 2018-08-01.pdf; printing writes it: the logic's PDF, on
// Letter pages, each headed by the horse, the day, the data folder and its number, then the rows
// print_layout gives it.
void PrintKeyToPdf(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    shell.AnswerPrint(true);
    shell.Press({LetterKey('P'), true});
    const std::string path = OfferedPdf(shell, "SILVER DAWN");
    const std::string pdf = FileText(path);
    check.Equal(pdf.substr(0, 5), "%PDF-", "the offered PDF file");
    std::vector<std::string> info;
    for (const auto& page : PdfPages(shell.ToolOutput({"pdfinfo"}, path, {}))) {
        info.insert(info.end(), page.begin(), page.end());
    }
    const auto says = [&info](const std::string& line) {
        return std::find(info.begin(), info.end(), line) != info.end();
    };
    check.True(says("Producer: Stalvo32") && says("Page size: 612 x 792 pts (letter)"),
               "the PDF's own writer and its Letter pages");
    const viewer::TextGrid grid = viewer::TextGrid::FromReport(Report(shell));
    const viewer::PrintLayout layout = viewer::PdfLayout(grid.RowCount());
    const auto pages = PdfPages(shell.ToolOutput({"pdftotext", "-layout"}, path, {"-"}));
    check.Equal(static_cast<int>(pages.size()), layout.pages, "the PDF's pages");
    const std::string title = "SILVER DAWN " + LongDateText(DateToDayNumber(kToday)) + " ";
    for (int page = 0; page < std::min(static_cast<int>(pages.size()), layout.pages); ++page) {
        std::vector<std::string> lines = pages[static_cast<std::size_t>(page)];
        const std::string header = lines.empty() ? std::string() : lines.front();
        const std::string number =
            " page " + std::to_string(page + 1) + " of " + std::to_string(layout.pages);
        check.True(header.starts_with(title) && header.ends_with(number) &&
                       header.find("Stalvo") != std::string::npos,
                   "page " + std::to_string(page + 1) + "'s header: " + header);
        if (!lines.empty()) {
            lines.erase(lines.begin());
        }
        std::vector<std::string> expected;
        const viewer::RowRange rows = viewer::PageRows(layout, page, grid.RowCount());
        for (int row = rows.first; row < rows.end; ++row) {
            const std::string readable = ReadableLine(
                viewer::ReportAsUtf8(std::string(grid.Row(row)), viewer::LineEnds::kLineFeeds));
            if (!readable.empty()) {
                expected.push_back(readable);
            }
        }
        check.Equal(lines, expected, "page " + std::to_string(page + 1) + "'s rows");
    }
    // Written whole, nothing of the writing left beside it.
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(shell.Home() + "/Documents", error)) {
        files.push_back(entry.path().filename().string());
    }
    check.Equal(files, std::vector<std::string>{"SILVER DAWN 2018-08-01.pdf"},
                "the documents folder");
    NoErrors(shell, check);
}

// F3: the race of the newest start, every runner in finishing order, the shown horse marked;
// Page Down an older start, Page Up back; Enter on a runner shows its block as if typed; Escape
// closes. The window is as its design says, and a key the table does not bind there does
// nothing.
void ChartWindowKeys(Shell& shell, Checks& check) {
    Enter(shell, "alpine lad");
    shell.Press({FunctionKey(3)});
    if (!check.True(shell.Shows(Window::kChart), "F3 shows the chart")) {
        return;
    }
    // The first time the runners of every race are found on the worker.
    const bool made = shell.WaitFor([&] { return shell.ChartLines().size() == 8; });
    if (!check.True(made, "the chart shows its race once the runners are found")) {
        check.Equal(shell.ChartLines(), std::vector<std::string>{}, "the chart");
        return;
    }
    const auto runner = [&](int line) {
        const auto lines = shell.ChartLines();
        // the finishing place and the horse's column
        return line >= 0 && line < static_cast<int>(lines.size())
                   ? Trimmed(lines[static_cast<std::size_t>(line)].substr(0, 31))
                   : std::string();
    };
    AsDesigned(shell, check, Window::kChart, viewer::ChartDesignAt(shell.Scale().layoutDpi));
    check.Equal(shell.ChartLines().at(3).substr(0, 7), "09Jun18", "the newest start's race");
    check.Equal(runner(6), "  1+ ALPINE LAD", "the winner");
    check.Equal(runner(7), "  2- SILVER DAWN", "the second");
    check.Equal(shell.ChartSelected(), 6, "the shown horse's own line is marked");
    shell.Press({Key::kBackspace});  // no key of the table's in the chart
    check.Equal(shell.ChartSelected(), 6, "Backspace: the mark stays");
    check.True(shell.Shows(Window::kChart), "Backspace: the chart stays");
    shell.Press({Key::kPageDown});
    check.Equal(shell.ChartLines().at(3).substr(0, 7), "12May18", "Page Down: the older start");
    check.Equal(runner(shell.ChartSelected()), "  2- ALPINE LAD", "marked there too");
    shell.Press({Key::kPageUp});
    check.Equal(shell.ChartLines().at(3).substr(0, 7), "09Jun18", "Page Up: the newer start");
    check.Equal(shell.ChartSelected(), 6, "its own line marked again");
    shell.Press({Key::kPageDown});
    shell.Press({Key::kPageDown});  // nothing older
    check.Equal(shell.ChartLines().at(3).substr(0, 7), "12May18", "no start older");
    check.Equal(shell.ChartLines().back(), "No older start: this is the oldest the block shows.",
                "Page Down at the oldest start says so");
    shell.Press({Key::kDown});
    check.Equal(runner(shell.ChartSelected()), "  3- ZIP CODE", "Down: the next runner");
    shell.Press({LetterKey('C'), true});
    check.True(shell.Clipboard().rfind("START 2 OF 2 OF ALPINE LAD (THE OLDEST)\n", 0) == 0,
               "Ctrl+C copies the chart, titled");
    shell.Press({Key::kEnter});
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "ZIP CODE"),
                "Enter shows the runner's block");
    check.Equal(shell.NameText(), "", "the box is cleared as after a typed name");
    shell.Press({FunctionKey(3)});  // the chart again, on ZIP CODE's newest start
    check.Equal(shell.ChartLines().at(3).substr(0, 7), "12May18", "F3 on the new block");
    shell.Press({Key::kEscape});
    check.True(!shell.Shows(Window::kChart), "Escape closes the chart");
    NoErrors(shell, check);
}

// The mouse chooses only what the keys choose: a press on a runner's line of the chart marks that
// runner (Enter then shows its block); one on another line, and any in the records, marks none.
void MouseChoosesOnlyRunners(Shell& shell, Checks& check) {
    Enter(shell, "alpine lad");
    shell.Press({FunctionKey(3)});
    if (!shell.WaitFor([&] { return shell.ChartLines().size() == 8; })) {
        check.True(false, "the chart shows its race once the runners are found");
        return;
    }
    check.Equal(shell.ChartSelected(), 6, "the shown horse's own line is marked");
    for (const int line : {0, 3, 5}) {  // the title, the race, the columns' heads
        shell.ClickLine(Window::kChart, line);
        check.Equal(shell.ChartSelected(), 6, "a press on line " + std::to_string(line));
    }
    shell.ClickLine(Window::kChart, 7);
    check.Equal(shell.ChartSelected(), 7, "a press on the second runner marks it");
    shell.Press({Key::kEnter});
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "SILVER DAWN"),
                "Enter shows the runner the press chose");
    shell.Press({FunctionKey(4)});
    if (!shell.WaitFor([&] { return shell.RecordsLines().size() > 4; })) {
        check.True(false, "the records show once the counts are made");
        return;
    }
    for (const int line : {0, 4}) {
        shell.ClickLine(Window::kRecords, line);
        check.Equal(shell.RecordsSelected(), -1,
                    "records: a press on line " + std::to_string(line));
    }
    NoErrors(shell, check);
}

// The name box's caret: the design's size, centred down the box, its left edge where the next
// character goes (one character's advance further on for each typed, back for Backspace).
void NameCaretPlace(Shell& shell, Checks& check) {
    const viewer::MainWindowDesign design = viewer::MainDesign(shell.Scale().layoutDpi);
    const auto checkCaret = [&](const Rect& caret, const std::string& when) {
        check.Equal(Size{caret.width, caret.height}, design.caret, "the caret's size " + when);
        check.Equal(caret.top, design.caretTop, "the caret's top " + when);
    };
    const Rect empty = shell.NameCaret();
    checkCaret(empty, "in the empty box");
    check.Equal(empty.left, design.nameTextMargin, "the caret at the text's start");
    shell.Type("a");
    const Rect one = shell.NameCaret();
    shell.Type("b");
    const Rect two = shell.NameCaret();
    checkCaret(two, "after two letters");
    const int advance = one.left - empty.left;
    check.True(advance > 0 && std::abs(two.left - one.left - advance) <= 1,
               "one character's advance a letter");
    shell.Press({Key::kBackspace});
    check.Equal(shell.NameCaret().left, one.left, "back one character with Backspace");
    NoErrors(shell, check);
}

// Each part of the windows shows the pointer the design gives it.
void PointersAsDesigned(Shell& shell, Checks& check) {
    using viewer::kPointers;
    using viewer::Pointer;
    const auto pointer = [&](Area area, Pointer expected, const char* what) {
        check.Equal(static_cast<int>(shell.PointerOver(area)), static_cast<int>(expected), what);
    };
    pointer(Area::kMainWindow, kPointers.mainWindow, "the main window's ground");
    pointer(Area::kNameBox, kPointers.nameBox, "the name box");
    pointer(Area::kPane, kPointers.pane, "the pane");
    pointer(Area::kLabel, kPointers.labels, "a label");
    shell.Type("zi");
    pointer(Area::kSuggestions, kPointers.suggestions, "the suggestions");
    shell.Press({Key::kBackspace});
    shell.Press({Key::kBackspace});
    bool picker = false;
    shell.WhenModal([&](Window) {
        picker = true;
        pointer(Area::kPickerList, kPointers.pickerList, "the picker's lines");
        shell.Press({Key::kEnter});
    });
    Enter(shell, "silver");
    check.True(picker, "the picker showed");
    Enter(shell, "alpine lad");
    shell.Press({FunctionKey(2)});
    shell.Press({FunctionKey(3)});
    shell.Press({FunctionKey(4)});
    check.True(
        shell.Shows(Window::kGraph) && shell.Shows(Window::kChart) && shell.Shows(Window::kRecords),
        "the graph, the chart and the records show");
    pointer(Area::kGraph, kPointers.graph, "the graph");
    pointer(Area::kChartLines, kPointers.linesLists, "the chart's lines");
    pointer(Area::kRecordsLines, kPointers.linesLists, "the records' lines");
    NoErrors(shell, check);
}

// F4: the present trainer and the people of every shown start, with their counts.
void RecordsWindowLines(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    shell.Press({FunctionKey(4)});
    if (!check.True(shell.Shows(Window::kRecords), "F4 shows the records")) {
        return;
    }
    const bool made = shell.WaitFor([&] { return shell.RecordsLines().size() > 1; });
    if (!check.True(made, "the records show once the counts are made")) {
        return;
    }
    AsDesigned(shell, check, Window::kRecords, viewer::RecordsDesignAt(shell.Scale().layoutDpi));
    const auto lines = shell.RecordsLines();
    check.Equal(lines.at(0), "TRAINERS AND JOCKEYS OF SILVER DAWN", "the title");
    // The present trainer (2), the starts' trainers (2, then 1) and jockeys (1): 3 lines.
    check.Equal(lines.size(), std::size_t{9}, "the lines");
    check.Equal(Trimmed(lines.at(4).substr(0, 18)), "T*mcbride-hall t.", "the present trainer");
    check.Equal(Trimmed(lines.at(6).substr(0, 18)), "J smith john", "the jockey");
    shell.Press({Key::kEscape});
    check.True(!shell.Shows(Window::kRecords), "Escape closes the records");
    NoErrors(shell, check);
}

// The fixture set built anew into a staging folder, `patch` applied to its CHART.IDX bytes, and
// renamed over the running viewer's set file by file, as stalvo-data moves a new set in.
void ReplaceSet(Shell& shell, Checks& check,
                const std::function<void(std::string& chartIndex)>& patch = {}) {
    namespace fs = std::filesystem;
    const std::string staging = (fs::path(shell.Home()) / "Staging").string() + kPathSeparator;
    datatool::BuildDataSet(FixtureJson(0), staging);
    if (patch) {
        std::string bytes = FileText(staging + "CHART.IDX");
        patch(bytes);
        std::ofstream(staging + "CHART.IDX", std::ios::binary | std::ios::trunc) << bytes;
    }
    for (const char* file : {"CHART.IDX", "CHART.MAP", "HORSE.IDX", "HORSE.MAP", "jockey.IDX",
                             "jockey.MAP", "trainer.IDX", "trainer.MAP"}) {
        std::error_code error;
        platform::MoveFileOver(staging + file, DataFolder(shell.Home()) + file, error);
        check.True(!error, std::string("renamed in: ") + file);
    }
}

// The chart's runner at `line`: its finishing place and horse's column.
std::string ChartRunnerAt(Shell& shell, int line) {
    const auto lines = shell.ChartLines();
    return line >= 0 && line < static_cast<int>(lines.size())
               ? Trimmed(lines[static_cast<std::size_t>(line)].substr(0, 31))
               : std::string();
}

// Waits for the chart to show the race of `date` (its header's first column) with `runner` at
// line `line`, marked.
bool ChartShows(Shell& shell, Checks& check, const std::string& date, int line,
                const std::string& runner, const std::string& when) {
    const bool shown = shell.WaitFor([&] {
        const auto lines = shell.ChartLines();
        return lines.size() > 3 && lines[3].substr(0, 7) == date &&
               ChartRunnerAt(shell, line) == runner && shell.ChartSelected() == line;
    });
    if (!check.True(shown, when + ": the chart of " + date + " with " + runner + " marked")) {
        check.Equal(shell.ChartLines(), std::vector<std::string>{}, when + ": the chart");
        check.Equal(shell.ChartSelected(), line, when + ": the marked line");
        return false;
    }
    return true;
}

bool RecordsOf(Shell& shell, Checks& check, const std::string& horse, const std::string& when) {
    const std::string title = "TRAINERS AND JOCKEYS OF " + horse;
    const bool shown = shell.WaitFor([&] {
        const auto lines = shell.RecordsLines();
        return lines.size() > 1 && lines[0] == title;
    });
    if (!check.True(shown, when + ": the records of " + horse)) {
        check.Equal(shell.RecordsLines(), std::vector<std::string>{}, when + ": the records");
        return false;
    }
    return true;
}

// The data set replaced under the running viewer (the same set written again, as a new day's
// build does): F3 and F4 lead to a new runner map and show the chart and the records, every
// time, whether the window was open or not.
void ChartAfterTheSetIsReplaced(Shell& shell, Checks& check) {
    Enter(shell, "alpine lad");
    ReplaceSet(shell, check);
    shell.Press({FunctionKey(3)});
    ChartShows(shell, check, "09Jun18", 6, "  1+ ALPINE LAD", "F3 after the first replacing");
    ReplaceSet(shell, check);
    shell.Press({FunctionKey(4)});
    RecordsOf(shell, check, "ALPINE LAD", "F4 after the second replacing");
    ReplaceSet(shell, check);
    shell.Activate(Window::kChart);
    shell.Press({FunctionKey(3)});
    ChartShows(shell, check, "09Jun18", 6, "  1+ ALPINE LAD", "F3 in the open chart, third");
    shell.Press({Key::kPageDown});
    ChartShows(shell, check, "12May18", 7, "  2- ALPINE LAD", "Page Down after it");
    NoErrors(shell, check);
}

// An open chart and records window follow the main window: a typed name, a clicked suggestion
// and Enter on a runner of the chart each show the new block's newest start and its records.
void ChartAndRecordsFollowTheMain(Shell& shell, Checks& check) {
    Enter(shell, "silver dawn");
    shell.Press({FunctionKey(3)});
    ChartShows(shell, check, "09Jun18", 7, "  2- SILVER DAWN", "F3");
    shell.Activate(Window::kMain);
    shell.Press({FunctionKey(4)});
    RecordsOf(shell, check, "SILVER DAWN", "F4");
    shell.Activate(Window::kMain);
    Enter(shell, "alpine lad");
    ChartShows(shell, check, "09Jun18", 6, "  1+ ALPINE LAD", "after a typed name");
    RecordsOf(shell, check, "ALPINE LAD", "after a typed name");
    shell.Type("zi");
    shell.ClickSuggestion(0);
    ChartShows(shell, check, "12May18", 8, "  3- ZIP CODE", "after a clicked suggestion");
    RecordsOf(shell, check, "ZIP CODE", "after a clicked suggestion");
    shell.Activate(Window::kChart);
    shell.Press({Key::kUp});
    shell.Press({Key::kUp});
    shell.Press({Key::kEnter});  // SILVER DAWN, the winner of that race
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "SILVER DAWN"), "Enter on a runner");
    ChartShows(shell, check, "09Jun18", 7, "  2- SILVER DAWN", "after Enter on a runner");
    RecordsOf(shell, check, "SILVER DAWN", "after Enter on a runner");
    check.True(shell.Shows(Window::kChart) && shell.Shows(Window::kRecords), "both stay open");
    NoErrors(shell, check);
}

// ALPINE LAD's newest entry record says entry 31 in its own key while the chain's link names
// entry 1: the block shows the start (finish "-") and goes on to the older one, so the chart
// names ALPINE LAD in its row of both.
void ChartOfAnEntryWhoseKeyDisagrees(Shell& shell, Checks& check) {
    ReplaceSet(shell, check, [&](std::string& bytes) {
        // Records in source order: 12May18 at 1 (entries 2-4), 09Jun18 at 6, its winner at 7.
        constexpr std::size_t kWinner = 7 * 32 + 3;
        if (check.True(bytes.size() > kWinner && (bytes[kWinner] & 0x1F) == 1,
                       "the 09Jun18 winner's entry record")) {
            bytes[kWinner] = static_cast<char>(bytes[kWinner] | 0x1F);
        }
    });
    Enter(shell, "alpine lad");
    check.True(Report(shell).find("09Jun18") != std::string::npos, "the block shows 09Jun18");
    shell.Press({FunctionKey(3)});
    ChartShows(shell, check, "09Jun18", 6, "  1+ ALPINE LAD", "the newest start");
    shell.Press({Key::kPageDown});
    ChartShows(shell, check, "12May18", 7, "  2- ALPINE LAD", "the older start");
    NoErrors(shell, check);
}

// After the names that begin with the typed letters, those with a later word that does.
void LaterWordSuggestions(Shell& shell, Checks& check) {
    const bool found = shell.WaitFor([&] {
        Clear(shell);
        shell.Type("da");
        return shell.Suggestions() == std::vector<std::string>{"SILVER DAWN"};
    });
    check.True(found, "typing DA offers SILVER DAWN once the word index is made");
    shell.Type("x");
    check.Equal(shell.Suggestions(), std::vector<std::string>{}, "DAX: none");
    NoErrors(shell, check);
}

// The TRAINER label opens the trainer index with its two lists as designed, the JOCKEY label the
// jockey index; each at its design's client size.
void TrainerIndexLists(Shell& shell, Checks& check) {
    const int dpi = shell.Scale().layoutDpi;
    const auto clientIs = [&](Window window, Size designed, const std::string& what) {
        const Rect client = shell.ClientOf(window);
        check.Equal(Size{client.width, client.height}, designed, what + "'s client area");
    };
    bool shown = false;
    shell.WhenModal([&](Window window) {
        shown = window == Window::kTrainer;
        const auto& lists = viewer::TrainerDesign(dpi).lists;
        check.Equal(shell.TrainerLists(), std::vector<Rect>{lists[0].place, lists[1].place},
                    "the two lists");
        clientIs(window, viewer::TrainerDesign(dpi).client, "the trainer index");
    });
    shell.ClickLabel(Window::kTrainer);
    check.True(shown, "the trainer index showed");
    shown = false;
    shell.WhenModal([&](Window window) {
        shown = window == Window::kJockey;
        clientIs(window, viewer::JockeyDesign(dpi).client, "the jockey index");
    });
    shell.ClickLabel(Window::kJockey);
    check.True(shown, "the jockey index showed");
}

// Only the windows shown modally keep the main window waiting: the close button of each ends
// its showing, and it shows again at the next click; a window beside the main window closes
// with its button too (hidden, opened again by its key), and keeps nothing waiting.
void ModalWindowsAndTheOthers(Shell& shell, Checks& check) {
    for (const Window window : {Window::kTrainer, Window::kJockey}) {
        const std::string what =
            window == Window::kTrainer ? "the trainer index" : "the jockey index";
        for (int showing = 1; showing <= 2; ++showing) {
            bool shown = false;
            shell.WhenModal([&](Window modal) {
                shown = modal == window && shell.Shows(window);
                shell.Close(window);
            });
            shell.ClickLabel(window);
            check.True(shown, what + " showed, showing " + std::to_string(showing));
            check.True(!shell.Shows(window), what + " hidden by its close button");
        }
    }
    bool picked = false;
    shell.WhenModal([&](Window modal) {
        picked = modal == Window::kHorseIndex;
        shell.Close(Window::kHorseIndex);
    });
    shell.Type("SILVERX");
    shell.Press({Key::kEnter});
    check.True(picked, "the picker showed for a name not on file");
    check.True(!shell.Shows(Window::kHorseIndex), "the picker hidden by its close button");
    shell.Press({viewer::FunctionKey(1)});
    check.True(shell.Shows(Window::kLegend), "the legend opened beside the main window");
    shell.Activate(Window::kMain);
    shell.Type("AB");
    check.Equal(shell.NameText(), std::string("AB"), "the name box typed into beside the legend");
    check.True(shell.Shows(Window::kLegend), "the legend open while the name box is typed into");
    shell.Close(Window::kLegend);
    check.True(!shell.Shows(Window::kLegend), "the legend hidden by its close button");
    shell.Press({viewer::FunctionKey(1)});
    check.True(shell.Shows(Window::kLegend), "the legend opened again by its key");
}

// Any key of the keyboard, with or without Ctrl and Alt, reaches the window logic as itself
// through the shell's one translation of its toolkit's keys: a key added to the key table
// (viewer/keys.cpp) for any window needs no change of a shell. The table's own keys are among
// them.
void EveryKeyReachesTheLogic(Shell& shell, Checks& check) {
    std::vector<KeyStroke> strokes;
    for (const Key key : viewer::KeyboardKeys()) {
        for (const bool control : {false, true}) {
            for (const bool alt : {false, true}) {
                strokes.push_back({key, control, alt});
            }
        }
    }
    for (const viewer::KeyBinding& binding : viewer::KeyTable()) {
        strokes.push_back(binding.stroke);
    }
    int wrong = 0;
    for (const KeyStroke& stroke : strokes) {
        const KeyStroke seen = shell.StrokeSeen(stroke);
        if (seen != stroke && ++wrong <= 5) {
            check.True(false, "key " + std::to_string(static_cast<int>(stroke.key)) +
                                  (stroke.control ? " with Ctrl" : "") +
                                  (stroke.alt ? " with Alt" : "") + " reached the logic as key " +
                                  std::to_string(static_cast<int>(seen.key)));
        }
    }
    check.Equal(wrong, 0, "keys that reached the logic as another");
}

// The pane's box pieces, one above the other in a column, as strokes of viewer/box_drawing to
// the pixel.
void BoxDrawingColumn(Shell& shell, Checks& check) {
    constexpr Size kCell{10, 18};
    std::string report;
    std::vector<std::uint8_t> codes;
    for (int code = 0xB3; code <= 0xDF; ++code) {
        if (viewer::IsDrawnPiece(static_cast<std::uint8_t>(code))) {
            codes.push_back(static_cast<std::uint8_t>(code));
        }
    }
    for (const std::uint8_t code : codes) {
        report += static_cast<char>(code);
        report += "\r\n";
    }
    const viewer::TextGrid grid = viewer::TextGrid::FromReport(report);
    std::vector<std::string> expected(codes.size() * kCell.height, std::string(kCell.width, '.'));
    for (std::size_t row = 0; row < codes.size(); ++row) {
        for (const Rect& r : viewer::DrawnRects(codes[row], kCell)) {
            for (int y = r.top; y < r.top + r.height; ++y) {
                for (int x = r.left; x < r.left + r.width; ++x) {
                    expected[row * kCell.height + y][x] = '#';
                }
            }
        }
    }
    const std::vector<std::string> painted = shell.PaintedGrid(grid, kCell);
    if (!check.Equal(painted.size(), expected.size(), "pixel rows painted")) {
        return;
    }
    for (std::size_t y = 0; y < expected.size(); ++y) {
        const std::string got = painted[y].substr(0, kCell.width);
        if (got != expected[y]) {
            char code[8];
            std::snprintf(code, sizeof code, "%02X", codes[y / kCell.height]);
            check.Equal(
                got, expected[y],
                std::string("piece ") + code + ", pixel row " + std::to_string(y % kCell.height));
        }
    }
}

// One font rule on every shell: the pane's glyphs are drawn in the cell font of the design
// (CellFontFor: regular, the largest height whose character, as the shell measures it, fits the
// cell; never narrowed to the cell), and the chart's and the records' lines in the regular font
// LinesFontHeight gives, each as the system made it.
void FontsOfTheDesign(Shell& shell, Checks& check) {
    const auto measureOf = [&shell](viewer::FontDesign font) {
        return [&shell, font](int height) {
            viewer::FontDesign probe = font;
            probe.height = height;
            return shell.Measure(probe);
        };
    };
    const auto asRuled = [&](const FontShot& got, const viewer::FontDesign& font,
                             const std::string& what) {
        check.Equal(got.height, font.height, what + ": the rule's height");
        viewer::FontDesign asGot = font;
        asGot.height = got.height;
        check.Equal(got.character, shell.Measure(asGot),
                    what + ": its character as the face's own at its height, not narrowed");
        check.True(!got.bold, what + ": regular, as got");
    };
    const Size cell = shell.Pane().cell;
    const FontShot pane = shell.PaneFont();
    asRuled(pane, viewer::CellFontFor(cell, measureOf(viewer::kCellFont)), "the pane's font");
    check.True(pane.character.width <= cell.width && pane.character.height <= cell.height,
               "a character of the pane's font fits its cell of " + Shown(cell) + " (" +
                   Shown(pane.character) + ")");
    Enter(shell, "silver dawn");
    const int dpi = shell.Scale().layoutDpi;
    for (const auto& [key, window, design] :
         {std::tuple{4, Window::kRecords, viewer::RecordsDesignAt(dpi)},
          std::tuple{3, Window::kChart, viewer::ChartDesignAt(dpi)}}) {
        shell.Press({FunctionKey(key)});
        if (!check.True(shell.Shows(window), std::string(design.title) + " shows")) {
            continue;
        }
        viewer::FontDesign font = design.font;
        font.height = viewer::LinesFontHeight(design, measureOf(design.font));
        asRuled(shell.ListFont(window), font, std::string(design.title) + "'s font");
    }
    NoErrors(shell, check);
}

// The windows at the screen's dpi: the main window's client area, the name box and the pane's
// cells are the design's at that dpi in device pixels (within a pixel for the windows), every box
// piece the report shows is painted on the pane as the strokes of its scaled cell, to the pixel,
// and nothing is cut: the pane's 80 × 25 cells lie inside the main window and the name box holds
// thirty characters and the caret.
void WindowsAtTheScreensDpi(Shell& shell, Checks& check) {
    const ShellScale scale = shell.Scale();
    check.Equal(scale.dpi, runDpi, "the dpi the shell read");
    check.True(std::abs(scale.layoutDpi * scale.pixelRatio - runDpi) < 0.5,
               "the layout's dpi times the pixel ratio is the screen's: " +
                   std::to_string(scale.layoutDpi) + " x " + std::to_string(scale.pixelRatio));
    const viewer::MainWindowDesign design = viewer::MainDesign(runDpi);
    const Rect client = shell.ClientOf(Window::kMain);
    const Size clientPixels = Device(Size{client.width, client.height}, scale);
    check.True(Near(clientPixels, design.client),
               "the main window's client area: " + Shown(clientPixels) + ", designed " +
                   Shown(design.client));
    const Rect box = shell.NameBoxFrame();
    const Size boxPixels = Device(Size{box.width, box.height}, scale);
    const Size boxDesigned{design.nameBox.width, design.nameBox.height};
    check.True(Near(boxPixels, boxDesigned),
               "the name box: " + Shown(boxPixels) + ", designed " + Shown(boxDesigned));
    NameBoxFitsThirty(shell, check);
    Clear(shell);

    Enter(shell, "silver dawn");
    const PaneShot pane = shell.Pane();
    const viewer::PaneGrid designed = viewer::PaneGridIn({design.pane.width, design.pane.height});
    check.Equal(pane.cell, designed.cell, "the pane's cell, device pixels");
    if (pane.pixels.empty()) {
        check.True(false, "the pane's pixels");
        return;
    }
    const Size panePixels{static_cast<int>(pane.pixels.front().size()),
                          static_cast<int>(pane.pixels.size())};
    check.True(Near(panePixels, {design.pane.width, design.pane.height}),
               "the pane: " + Shown(panePixels));
    const viewer::PaneGrid grid = viewer::PaneGridIn(panePixels);
    // The grid's last column and row end inside the client area (the pane itself may overhang).
    const int right =
        Device(pane.place.left, scale) + grid.origin.x + viewer::kGridColumns * grid.cell.width;
    const int bottom =
        Device(pane.place.top, scale) + grid.origin.y + viewer::kGridLines * grid.cell.height;
    check.True(right <= clientPixels.width && bottom <= clientPixels.height,
               "the 80 x 25 cells end at " + std::to_string(right) + ", " + std::to_string(bottom) +
                   ", inside the client area " + Shown(clientPixels));

    const viewer::TextGrid report = viewer::TextGrid::FromReport(Report(shell));
    int pieces = 0;
    int wrong = 0;
    for (int row = 0; row < std::min(report.RowCount(), viewer::kGridLines); ++row) {
        const std::string_view codes = report.Row(row);
        for (int column = 0; column < static_cast<int>(codes.size()); ++column) {
            const auto code = static_cast<std::uint8_t>(codes[static_cast<std::size_t>(column)]);
            if (!viewer::IsDrawnPiece(code)) {
                continue;
            }
            ++pieces;
            std::vector<std::string> expected(static_cast<std::size_t>(grid.cell.height),
                                              std::string(grid.cell.width, '.'));
            for (const Rect& r : viewer::DrawnRects(code, grid.cell)) {
                for (int y = r.top; y < r.top + r.height; ++y) {
                    for (int x = r.left; x < r.left + r.width; ++x) {
                        expected[y][x] = '#';
                    }
                }
            }
            const int left = grid.origin.x + column * grid.cell.width;
            const int top = grid.origin.y + row * grid.cell.height;
            for (int y = 0; y < grid.cell.height; ++y) {
                const std::size_t at = static_cast<std::size_t>(top + y);
                const std::string got = at < pane.pixels.size() && left >= 0
                                            ? pane.pixels[at].substr(left, grid.cell.width)
                                            : std::string();
                if (got != expected[y]) {
                    if (++wrong <= 4) {  // the first few tell enough
                        char piece[8];
                        std::snprintf(piece, sizeof piece, "%02X", unsigned{code});
                        check.Equal(got, expected[y],
                                    "piece " + std::string(piece) + " at row " +
                                        std::to_string(row) + ", column " + std::to_string(column) +
                                        ", pixel row " + std::to_string(y));
                    }
                    break;
                }
            }
        }
    }
    check.True(pieces > 0, "the report shows box pieces");
    check.Equal(wrong, 0, "box pieces unlike their strokes");
}

// A window moved to a screen of another dpi (WM_DPICHANGED): it takes the frame the system
// suggests and lays itself out at the new dpi, its controls and fonts as the design has them
// there; the tool windows each answer their own change, those the main window opens after its
// change open at its new dpi; and all comes back at the first dpi. (Qt scales its windows
// itself: its windows are laid out at 96 dpi whatever the screen's.)
void WindowsFollowADpiChange(Shell& shell, Checks& check) {
    const int first = runDpi;
    const int other = first == 96 ? 144 : 96;
    Enter(shell, "silver dawn");
    shell.Press({FunctionKey(1)});
    shell.Activate(Window::kMain);
    shell.Press({FunctionKey(3)});
    shell.Activate(Window::kMain);
    for (const int dpi : {other, first}) {
        const std::string at = " at " + std::to_string(dpi) + " dpi";
        const Rect suggested = shell.ChangeDpi(Window::kMain, dpi);
        check.Equal(shell.Frame(Window::kMain), suggested, "the main window's frame" + at);
        check.Equal(shell.Scale().layoutDpi, dpi, "the main window's layout dpi" + at);
        const viewer::MainWindowDesign design = viewer::MainDesign(dpi);
        const Rect client = shell.ClientOf(Window::kMain);
        check.True(Near({client.width, client.height}, design.client),
                   "the main window's client area" + at + ": " +
                       Shown(Size{client.width, client.height}) + ", designed " +
                       Shown(design.client));
        const Rect box = shell.NameBoxFrame();
        check.Equal(Size{box.width, box.height}, Size{design.nameBox.width, design.nameBox.height},
                    "the name box" + at);
        check.Equal(shell.Pane().cell,
                    viewer::PaneGridIn({design.pane.width, design.pane.height}).cell,
                    "the pane's cell" + at);
        NameBoxFitsThirty(shell, check);
        Clear(shell);
        // The open tool windows answer their own change: the chart takes the frame suggested, the
        // legend its corner and the size its lines take in the font it got (which does not
        // scale as the frame does), as far as the screen has room.
        const Rect chart = shell.ChangeDpi(Window::kChart, dpi);
        check.Equal(shell.Frame(Window::kChart), chart, "the chart's frame" + at);
        AsDesigned(shell, check, Window::kChart, viewer::ChartDesignAt(dpi));
        const Rect legend = shell.ChangeDpi(Window::kLegend, dpi);
        const Rect legendNow = shell.Frame(Window::kLegend);
        check.True(legendNow.left == legend.left && legendNow.top == legend.top,
                   "the legend's corner" + at);
        const viewer::LegendDesign legendDesign = viewer::LegendDesignAt(dpi);
        const Size cells = shell.LegendCells();
        const Size legendClient = viewer::LegendClient(legendDesign, shell.LegendCell());
        if (legendNow.height < shell.WorkArea().height) {
            const Rect client = shell.ClientOf(Window::kLegend);
            check.Equal(Size{client.width, client.height}, legendClient,
                        "the legend's client for its cell" + at);
        }
        check.True(cells.width >= legendDesign.columns,
                   "the legend's " + std::to_string(legendDesign.columns) + " columns shown whole" +
                       at + " (" + std::to_string(cells.width) + ")");
        if (legendNow.height < shell.WorkArea().height) {
            check.True(cells.height >= legendDesign.lines,
                       "the legend's " + std::to_string(legendDesign.lines) + " lines shown whole" +
                           at + " (" + std::to_string(cells.height) + ")");
        }
        // One opened after the change opens at the new dpi.
        shell.Activate(Window::kMain);
        shell.Press({FunctionKey(2)});
        if (check.True(shell.Shows(Window::kGraph), "the graph opens" + at)) {
            GraphAsDesigned(shell, check, "opening" + at);
            shell.Close(Window::kGraph);
        }
        shell.Activate(Window::kMain);
        // So do the windows it shows modally: the picker and the trainer index.
        bool picker = false;
        shell.WhenModal([&](Window shown) {
            picker = shown == Window::kHorseIndex;
            const Rect client = shell.ClientOf(Window::kHorseIndex);
            check.Equal(Size{client.width, client.height}, viewer::HorseIndexDesignAt(dpi).client,
                        "the picker's client area" + at);
            check.Equal(shell.PickerWholeLines(), Range(0, 15), "the picker's lines" + at);
        });
        Enter(shell, "silver");
        check.True(picker, "the picker showed" + at);
        bool trainers = false;
        shell.WhenModal([&](Window shown) {
            trainers = shown == Window::kTrainer;
            const auto& lists = viewer::TrainerDesign(dpi).lists;
            check.Equal(shell.TrainerLists(), std::vector<Rect>{lists[0].place, lists[1].place},
                        "the trainer index's lists" + at);
        });
        shell.ClickLabel(Window::kTrainer);
        check.True(trainers, "the trainer index showed" + at);
        Clear(shell);
    }
    NoErrors(shell, check);
}

}  // namespace

bool Checks::True(bool condition, std::string_view what) {
    if (!condition) {
        failures_.emplace_back(what);
    }
    return condition;
}

std::string Checks::Show(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
}

std::string Checks::Show(const Size& size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// The names of the field's rows as its window shows them: each row's line to its first two
// blanks (the name column's end), the head line left out; none until the table is made.
std::vector<std::string> FieldNames(Shell& shell) {
    const auto lines = shell.FieldLines();
    std::vector<std::string> names;
    if (lines.empty() || !lines.front().starts_with("NAME ")) {
        return names;
    }
    for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) {
        names.push_back(lines[i].substr(0, lines[i].find("  ")));
    }
    return names;
}

// F5 with the runner map made: the field window shows, its name box has the keyboard.
bool OpenField(Shell& shell, Checks& check) {
    shell.Press({FunctionKey(5)});
    if (!check.True(shell.Shows(Window::kField), "F5 shows the field")) {
        return false;
    }
    const bool made = shell.WaitFor([&] {
        return !shell.FieldLines().empty() && shell.FieldLines().front().starts_with("No horse");
    });
    return check.True(made, "the field is ready once the runners are found");
}

// A field typed a name at a time: each name goes into the table in the order given; one not on
// file stays, marked with its nearest name on file, and Enter on its row takes that name; Right
// sorts by the next column, up to the last figure (highest first); Enter on a row shows its
// block in the main window; Delete takes a row out.
void FieldTyped(Shell& shell, Checks& check) {
    if (!OpenField(shell, check)) {
        return;
    }
    for (const std::string_view name : {"silver dawn", "alpine", "zip code"}) {
        shell.Type(name);
        shell.Press({Key::kEnter});
    }
    check.Equal(FieldNames(shell),
                std::vector<std::string>{"SILVER DAWN", "ALPINE (not on file; nearest ALPINE LAD)",
                                         "ZIP CODE"},
                "the rows in the order typed");
    shell.Press({Key::kTab});
    check.Equal(shell.FieldSelected(), 1, "Tab: the table, its first row chosen");
    shell.Press({Key::kDown});
    shell.Press({Key::kEnter});
    check.Equal(FieldNames(shell),
                std::vector<std::string>{"SILVER DAWN", "ALPINE LAD", "ZIP CODE"},
                "Enter on the row not on file takes the nearest name");
    check.True(shell.Shows(Window::kField), "the picker never opened over the field");
    for (int column = 0; column <= static_cast<int>(viewer::FieldColumn::kLastFigure); ++column) {
        shell.Press({Key::kRight});
    }
    check.Equal(FieldNames(shell),
                std::vector<std::string>{"ALPINE LAD", "SILVER DAWN", "ZIP CODE"},
                "sorted by the last figure, highest first");
    check.Equal(shell.FieldLines().back(), "Sorted by FIG, highest first.", "the sort is said");
    check.Equal(shell.FieldSelected(), 1, "the chosen horse stays chosen as its row moves");
    const auto fig = static_cast<int>(shell.FieldLines().front().find(" FIG ")) + 1;
    shell.ClickFieldLine(0, fig);
    check.Equal(FieldNames(shell),
                std::vector<std::string>{"ZIP CODE", "SILVER DAWN", "ALPINE LAD"},
                "a click on the sorted column's head: the other way");
    check.Equal(shell.FieldLines().back(), "Sorted by FIG, lowest first.", "said so");
    shell.ClickFieldLine(0, fig);
    check.Equal(FieldNames(shell),
                std::vector<std::string>{"ALPINE LAD", "SILVER DAWN", "ZIP CODE"},
                "a second click: highest first again");
    shell.ClickFieldLine(2, 3);
    check.Equal(shell.FieldSelected(), 2, "a click on a row chooses it");
    shell.ClickFieldLine(1, 3);
    shell.Press({Key::kDown});
    shell.Press({Key::kEnter});
    check.Equal(Report(shell), ExpectedReport(shell.Home(), "SILVER DAWN"),
                "Enter shows the row's block in the main window");
    check.True(shell.Shows(Window::kField), "the field stays open");
    shell.Activate(Window::kField);  // its table has the keyboard again
    shell.Press({Key::kDelete});
    check.Equal(FieldNames(shell), std::vector<std::string>{"ALPINE LAD", "ZIP CODE"},
                "Delete takes the chosen row out");
    check.Equal(FileText(ExecFolder(shell.Home()) + "Field.txt"), "ALPINE LAD\r\nZIP CODE\r\n",
                "the list is kept in the exec folder, in the order given");
    shell.Press({Key::kEscape});
    check.True(!shell.Shows(Window::kField), "Escape closes the field");
    shell.Restart();
    shell.Press({FunctionKey(5)});
    const bool again = shell.WaitFor([&] { return FieldNames(shell).size() == 2; });
    check.True(again, "the next start offers the kept list again");
    check.Equal(FieldNames(shell), std::vector<std::string>{"ALPINE LAD", "ZIP CODE"},
                "the kept list");
    NoErrors(shell, check);
}

// Enter on the row of a name not on file (the second row): it takes the nearest name on file.
void TakeNearest(Shell& shell, Checks& check, const std::vector<std::string>& before,
                 const std::vector<std::string>& after) {
    check.Equal(FieldNames(shell), before, "the rows, one not on file");
    shell.Press({Key::kTab});
    shell.Press({Key::kDown});
    shell.Press({Key::kEnter});
    check.Equal(FieldNames(shell), after, "Enter takes the nearest name on file");
    check.True(shell.Shows(Window::kField), "the picker never opened over the field");
}

// Ctrl+V: one name a line, blank lines and the spaces around a name left out.
void FieldPasted(Shell& shell, Checks& check) {
    if (!OpenField(shell, check)) {
        return;
    }
    shell.SetClipboard("silver dawn\r\n\r\n   alpine  \n\nZip Code\n");
    shell.Press({LetterKey('V'), true});
    TakeNearest(shell, check,
                {"SILVER DAWN", "ALPINE (not on file; nearest ALPINE LAD)", "ZIP CODE"},
                {"SILVER DAWN", "ALPINE LAD", "ZIP CODE"});
    check.Equal(shell.NameText(), "", "the main window's box took nothing");
    NoErrors(shell, check);
}

// Ctrl+O reads the names of a text file in Windows-1252 (its "..." is no character of a name);
// Ctrl+S saves the table as CSV (a head row, ISO dates, CR LF), Ctrl+P prints the whole field to
// a PDF: the table on its first page, the blocks from the next, each page headed as the report's
// pages are, under the name "FIELD <day>".
void FieldReadSavedAndPrinted(Shell& shell, Checks& check) {
    if (!OpenField(shell, check)) {
        return;
    }
    const std::string list = shell.Home() + kPathSeparator + "field-list.txt";
    std::ofstream(list, std::ios::binary) << "silver dawn\x85\r\nzip\r\nalpine lad\r\n";
    shell.AnswerSave(list, 0);
    shell.Press({LetterKey('O'), true});
    TakeNearest(shell, check, {"SILVER DAWN", "ZIP (not on file; nearest ZIP CODE)", "ALPINE LAD"},
                {"SILVER DAWN", "ZIP CODE", "ALPINE LAD"});

    const std::string csv = shell.Home() + kPathSeparator + "field.csv";
    shell.AnswerSave(csv, 1);
    shell.Press({LetterKey('S'), true});
    const std::string saved = FileText(csv);
    check.True(
        saved.starts_with("NAME,DAYS,LAST,TRK,DIST,CRS,CLASS,FIN,FIG,BEST3,AVG3,PAR,"
                          "STARTS,WINS,2ND,3RD,TRAINER,TRN%,JOCKEY,JKY%,LAYOFF,"
                          "TRN CHG\r\nSILVER DAWN,53,2018-06-09,"),
        "the CSV's head row, then SILVER DAWN's row with its ISO date: " + saved.substr(0, 200));
    check.Equal(static_cast<int>(std::count(saved.begin(), saved.end(), '\n')), 4,
                "a head row and three rows");
    check.True(saved.find("\r\nZIP CODE,") != std::string::npos &&
                   saved.find("\r\nALPINE LAD,") != std::string::npos && saved.ends_with("\r\n"),
               "every row, each ended by CR LF");

    shell.AnswerPrint(true);
    shell.Press({LetterKey('P'), true});
    const std::string pdf = OfferedPdf(shell, "FIELD");
    check.Equal(FileText(pdf).substr(0, 5), "%PDF-", "the offered PDF file, FIELD and the day");
    const auto pages = PdfPages(shell.ToolOutput({"pdftotext", "-layout"}, pdf, {"-"}));
    if (!check.True(pages.size() >= 2, "the table's page and the blocks' pages")) {
        return;
    }
    const std::string title = "FIELD " + LongDateText(DateToDayNumber(kToday)) + " ";
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string header = pages[page].empty() ? std::string() : pages[page].front();
        check.True(
            header.starts_with(title) && header.ends_with(" page " + std::to_string(page + 1) +
                                                          " of " + std::to_string(pages.size())),
            "page " + std::to_string(page + 1) + "'s header: " + header);
    }
    const auto& table = pages.front();
    check.True(
        std::count_if(table.begin(), table.end(),
                      [](const std::string& line) { return line.starts_with("NAME "); }) >= 2,
        "the table in bands of the page's width, each headed");
    check.True(std::find_if(table.begin(), table.end(),
                            [](const std::string& line) {
                                return line.starts_with("SILVER DAWN ");
                            }) != table.end(),
               "the rows on the first page");
    // The block's first row that reads as text.
    const viewer::TextGrid block =
        viewer::TextGrid::FromReport(ExpectedReport(shell.Home(), "SILVER DAWN"));
    std::string first;
    for (int row = 0; row < block.RowCount() && first.empty(); ++row) {
        first = ReadableLine(
            viewer::ReportAsUtf8(std::string(block.Row(row)), viewer::LineEnds::kLineFeeds));
    }
    check.Equal(pages[1].size() > 1 ? pages[1][1] : std::string(), first,
                "the first block begins the second page");
    NoErrors(shell, check);
}

// F5 in the chart: the chart's race as its field stood that morning, the runners in finishing
// order with a last column of where each finished, every block without the race itself or any
// later start, the race and its day in the caption; F5 elsewhere: the field of names again.
void ChartReplaysTheRace(Shell& shell, Checks& check) {
    Enter(shell, "alpine lad");
    shell.Press({FunctionKey(3)});
    if (!check.True(shell.WaitFor([&] { return shell.ChartLines().size() == 8; }),
                    "the chart shows its race once the runners are found")) {
        return;
    }
    shell.Press({FunctionKey(5)});
    if (!check.True(shell.Shows(Window::kField), "F5 in the chart shows the field")) {
        return;
    }
    shell.WaitFor([&] { return !FieldNames(shell).empty(); });
    check.Equal(FieldNames(shell), std::vector<std::string>{"ALPINE LAD", "SILVER DAWN"},
                "the chart's runners, in finishing order");
    const auto lines = shell.FieldLines();
    if (check.True(lines.size() >= 3, "a head and two rows")) {
        check.True(lines[0].ends_with("  RACE FIN"), "the last column: where each finished");
        check.True(lines[1].ends_with(" 1") && lines[2].ends_with(" 2"), "first and second");
        // Each horse's last start before 09Jun18 is its race of 12May18.
        check.True(lines[1].find("12May18") != std::string::npos &&
                       lines[2].find("12May18") != std::string::npos,
                   "each row's last start is the one before the race");
    }
    const std::string title = shell.Title(Window::kField);
    check.True(title.starts_with("Stalvo32: field of ") &&
                   title.ends_with(" RACE 7 ON 2018-06-09, AS IT STOOD THAT MORNING"),
               "the caption names the race and its day: " + title);
    const std::string saved = shell.Home() + kPathSeparator + "replayed.txt";
    shell.Activate(Window::kField);
    shell.AnswerSave(saved, 0);
    shell.Press({LetterKey('S'), true});
    const std::string text = FileText(saved);
    check.True(text.find("12May18") != std::string::npos, "the blocks hold the start before");
    check.True(text.find("09Jun18") == std::string::npos,
               "no block holds the race itself or a start after it");
    shell.Activate(Window::kMain);
    shell.Press({FunctionKey(5)});
    check.Equal(shell.Title(Window::kField), std::string("Stalvo32: field"),
                "F5 in the main window: the field of names");
    NoErrors(shell, check);
}

const std::vector<ShellCase>& ShellCases() {
    using enum ShellKind;
    // One row a case: its name, its steps and checks, the filler horses its data set needs,
    // the shells it does not pass yet and why, the screen it needs.
    // clang-format off
    static const std::vector<ShellCase> cases = {
        {"suggestion keys", SuggestionKeys, 12},
        {"suggestion click", SuggestionClick},
        {"a click is a press and a release over one control", ClickIsPressAndReleaseOverOneControl,
         3},
        {"set renamed in under the running windows", SetRenamedIn},
        {"picker lines and slide", PickerLinesAndSlide, 40},
        {"picker letters typed", PickerLettersTyped, 30},
        {"recent lookups", RecentLookups},
        {"first start without data", FirstStartWithoutData},
        {"error box of the program", ErrorBoxOfTheProgram},
        {"legend window and keys", LegendWindowKeys},
        {"graph follows every shown report", GraphFollowsReports, 40},
        {"windows beside the main window", WindowsBesideTheMain},
        {"windows on a small screen", WindowsOnASmallScreen, 0, {}, "",
         kSmallScreen},
        {"windows cascade with no room beside", WindowsCascadeWithNoRoomBeside, 0, {}, "",
         kMidScreen},
        {"name box fits thirty characters", NameBoxFitsThirty},
        {"paste follows the typing rules", PasteFollowsTheTypingRules},
        {"name box holds what the name rule keeps", NameBoxHoldsWhatTheRuleKeeps},
        {"copy key", CopyKey},
        {"save key", SaveKey},
        {"print key cancelled", PrintKeyCancelled},
        {"print key to pdf", PrintKeyToPdf},
        {"trainer index lists", TrainerIndexLists},
        {"modal windows and the others", ModalWindowsAndTheOthers},
        {"every key reaches the logic", EveryKeyReachesTheLogic},
        {"chart window keys", ChartWindowKeys},
        {"field typed", FieldTyped},
        {"field pasted", FieldPasted},
        {"field read, saved as CSV and printed", FieldReadSavedAndPrinted},
        {"chart replays the race", ChartReplaysTheRace},
        {"records window lines", RecordsWindowLines},
        {"the mouse chooses only a chart's runners", MouseChoosesOnlyRunners},
        {"pointers as designed", PointersAsDesigned},
        {"name caret place", NameCaretPlace},
        {"chart after the set is replaced", ChartAfterTheSetIsReplaced},
        {"chart and records follow the main window", ChartAndRecordsFollowTheMain},
        {"chart of an entry whose key disagrees", ChartOfAnEntryWhoseKeyDisagrees},
        {"later word suggestions", LaterWordSuggestions},
        {"box drawing column", BoxDrawingColumn},
        {"windows at the screen's dpi", WindowsAtTheScreensDpi},
        {"fonts of the design", FontsOfTheDesign},
        {"windows follow a dpi change", WindowsFollowADpiChange, 0, {}, "", kLargeScreen,
         kWin32},
    };
    // clang-format on
    return cases;
}

std::string FixtureJson(int fillers) {
    return test::WithFillerHorses("tests/shells/shell_set.json", fillers);
}

void MakeProfile(const std::string& home, int fillers) {
    namespace fs = std::filesystem;
    fs::create_directories(DataFolder(home));
    fs::create_directories(ExecFolder(home));
    fs::create_directories(fs::path(home) / "Desktop");
    fs::create_directories(fs::path(home) / "Documents");
    datatool::BuildDataSet(FixtureJson(fillers), DataFolder(home));
}

namespace {

class NoPicker final : public Picker {
  public:
    std::string Pick(NeighbourData&) override { throw std::logic_error("picker asked"); }
};

}  // namespace

std::string ExpectedReport(const std::string& home, const std::string& name) {
    DataSet data;
    data.OpenAll(DataFolder(home));
    MemoryReportTarget target;
    NoPicker picker;
    NeighbourData neighbours;
    RunReport(data, name, kToday, target, picker, neighbours);
    data.CloseAll();
    return target.text();
}

std::string FileText(const std::string& path, bool* exists) {
    std::ifstream in(path, std::ios::binary);
    if (exists != nullptr) {
        *exists = static_cast<bool>(in);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RunnerArguments ParseRunnerArguments(int argc, char** argv) {
    RunnerArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        int width = 0;
        int height = 0;
        int dpi = 0;
        if (argument.starts_with("--screen=") &&
            std::sscanf(argv[i] + 9, "%dx%d", &width, &height) == 2) {
            arguments.screen = {width, height};
        } else if (argument.starts_with("--dpi=") && std::sscanf(argv[i] + 6, "%d", &dpi) == 1 &&
                   dpi > 0) {
            arguments.dpi = dpi;
        } else {
            arguments.filter = argument;
        }
    }
    return arguments;
}

int RunShellCases(ShellKind kind,
                  const std::function<std::unique_ptr<Shell>(const ShellCase&)>& start,
                  const RunnerArguments& arguments) {
    const char* shellName = kind == ShellKind::kQt ? "Qt" : "Win32";
    runDpi = arguments.dpi;
    int failed = 0;
    int notYet = 0;
    int run = 0;
    for (const ShellCase& c : ShellCases()) {
        if (viewer::Scaled(c.screen, arguments.dpi) != arguments.screen ||
            std::string_view(c.name).find(arguments.filter) == std::string_view::npos ||
            (c.only && *c.only != kind)) {
            continue;
        }
        ++run;
        const bool markedNotYet =
            std::find(c.notYet.begin(), c.notYet.end(), kind) != c.notYet.end();
        Checks check;
        try {
            std::unique_ptr<Shell> shell = start(c);
            c.run(*shell, check);
        } catch (const std::exception& e) {
            check.True(false, std::string("raised: ") + e.what());
        }
        const bool passed = check.failures().empty();
        const char* verdict = passed ? (markedNotYet ? "PASSES BUT MARKED NOT YET" : "PASS")
                                     : (markedNotYet ? "NOT YET" : "FAIL");
        std::printf("%-4s %-36s %s\n", shellName, c.name, verdict);
        for (const std::string& failure : check.failures()) {
            std::printf("       %s\n", failure.c_str());
        }
        if (markedNotYet && !passed) {
            std::printf("       (not yet: %s)\n", c.notYetBecause);
            ++notYet;
        }
        if (passed == markedNotYet) {
            ++failed;
        }
    }
    std::printf("%s shell, %d x %d screen at %d dpi: %d case(s) run, %d failed, %d not yet\n",
                shellName, arguments.screen.width, arguments.screen.height, arguments.dpi, run,
                failed, notYet);
    std::fflush(stdout);
    // A filter that matches nothing is a mistake, not a pass.
    return failed == 0 && run > 0 ? 0 : 1;
}

}  // namespace stalvo::shells
