// The cases both shells of the viewer are held to, written once: key and mouse steps on the real
// windows, then what the windows show and what the files hold. A runner per shell implements
// Shell over its toolkit (tests/shells/qt: the Qt windows on the offscreen platform;
// tests/shells/win32: the Win32 windows in the test program's own process under Wine) and runs
// every case of ShellCases() on a fresh profile.
//
// Adding a case: write a function `void Name(Shell& shell, Checks& check)` in shell_cases.cpp
// and give it a row in the table at the end of that file. A case a shell does not pass yet
// names that shell in its row's `notYet` with the reason; the runner reports it as NOT YET
// (never as a pass) and fails once it passes, so that the mark goes with the fix.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/design.h"
#include "viewer/keys.h"
#include "viewer/text_grid.h"
#include "viewer/view.h"

namespace stalvo::shells {

using viewer::Key;
using viewer::KeyStroke;
using viewer::Rect;
using viewer::Size;

enum class Window {
    kMain,
    kHorseIndex,
    kLegend,
    kGraph,
    kTrainer,
    kJockey,
    kChart,
    kRecords,
    kField
};

// A place in the main window a mouse button goes down or up over.
struct MainPoint {
    enum class Over { kSuggestion, kLabel, kPane, kBackground };
    Over over;
    int index = 0;  // the suggestion's row; the label's: 0 CHART, 1 TRAINER, 2 JOCKEY
};

// A part of a window the mouse pointer may be over.
enum class Area {
    kMainWindow,  // its ground, beside the controls
    kNameBox,
    kPane,
    kLabel,  // the TRAINER label
    kSuggestions,
    kPickerList,
    kChartLines,
    kRecordsLines,
    kGraph
};

// What a shell's name box shows once text is in it.
struct NameFit {
    int firstVisible = 0;  // index of the first character shown (0: nothing scrolled away)
    int caretRight = 0;    // the caret's right edge, box pixels
    int boxWidth = 0;      // the width the box draws text in, box pixels
};

// How a shell's windows meet the screen's dots per inch.
struct ShellScale {
    int dpi = 96;        // the screen's, as the shell read it at its start
    int layoutDpi = 96;  // the one its window pixels are laid out at (viewer/design.h)
    // Device pixels a window pixel of the main window takes, as the toolkit says.
    double pixelRatio = 1;
};

// The main window's text pane as it shows now.
struct PaneShot {
    Rect place;  // in the main window's client area, window pixels
    Size cell;   // a cell of its grid, device pixels
    // Its pixels, device pixels: one string a row, '#' where the text's colour is, '.' elsewhere.
    std::vector<std::string> pixels;
};

// A font of the windows as the shell got it.
struct FontShot {
    int height = 0;     // the pixel height it was asked for
    Size character;     // one character of it, as the shell measures a font
    bool bold = false;  // as got from the system, not as asked
};

class Shell {
  public:
    virtual ~Shell() = default;

    // The profile folder of the running windows (data set built, Exec folder present).
    virtual std::string Home() const = 0;
    // Closes every window and makes them again on the same profile, as a second start does;
    // `whileClosed`, when given, runs between (to change the profile as no program holds it).
    virtual void Restart(const std::function<void()>& whileClosed = nullptr) = 0;

    // Steps. Each returns once the windows have handled it; a step that opens a modal window
    // returns when that window has closed.
    // Into the name box, a character a key; into the field's name box while it has the keyboard.
    virtual void Type(std::string_view text) = 0;
    // Puts `utf8` on the clipboard and pastes it into the name box, as Ctrl+V does.
    virtual void Paste(std::string_view utf8) = 0;
    // Puts `utf8` on the clipboard, and nothing more.
    virtual void SetClipboard(std::string_view utf8) = 0;
    // To the control that has the keyboard in the active window, as the keyboard sends it.
    virtual void Press(KeyStroke stroke) = 0;
    // What the viewer's own translation of its toolkit's keys (StrokeOf, name_edit.h) makes of
    // the key event Press sends for `stroke`: the stroke the window logic is handed.
    virtual KeyStroke StrokeSeen(KeyStroke stroke) const = 0;
    virtual void ClickSuggestion(int row) = 0;
    // A click on line `line` of the field's table, over its character `column` (the head: 0).
    virtual void ClickFieldLine(int line, int column) = 0;
    // The main window's TRAINER label: kTrainer; JOCKEY: kJockey; CHART: any other.
    virtual void ClickLabel(Window target) = 0;
    // The left button goes down over `from` and up over `to`, as a mouse does it: the release
    // goes where the system sends it (the toolkit's control that holds the mouse, else the one
    // under the pointer).
    virtual void Drag(MainPoint from, MainPoint to) = 0;
    // A left click on line `line` of the chart's or the records' list (kChart, kRecords).
    virtual void ClickLine(Window window, int line) = 0;
    // Brings `window` to the front with the keyboard, as a click on its title bar does.
    virtual void Activate(Window window) = 0;
    virtual void Close(Window window) = 0;  // as its close button does
    // Runs `inside` from within the loop of the next modal window once it shows; the window
    // is closed after it if `inside` left it open, so a failed case cannot hang.
    virtual void WhenModal(std::function<void(Window shown)> inside) = 0;
    // The next save dialog chooses `path` with file type `type` (0: UTF-8, 1: the report's own
    // bytes); nullopt cancels it.
    virtual void AnswerSave(std::optional<std::string> path, int type) = 0;
    // The next print dialog prints (to what it offers) or is cancelled.
    virtual void AnswerPrint(bool print) = 0;
    // Tells `window` that its dpi is now `dpi`, as the system does when it moves to a screen of
    // another dpi (Win32: WM_DPICHANGED, with the frame the system would suggest: the client
    // area scaled, the frame around it, the top left corner kept); gives that suggested frame.
    virtual Rect ChangeDpi(Window window, int dpi) = 0;

    // What the windows show.
    virtual std::string NameText() const = 0;
    virtual NameFit NameBoxFit() const = 0;
    // The name box's caret, box pixels (empty: none in the box).
    virtual Rect NameCaret() const = 0;
    virtual bool Shows(Window window) const = 0;
    virtual Rect Frame(Window window) const = 0;  // outer frame, screen pixels
    virtual Rect NameBoxFrame() const = 0;        // screen pixels
    virtual Rect WorkArea() const = 0;
    // The names the list under the name box shows whole; none when it is hidden.
    virtual std::vector<std::string> Suggestions() const = 0;
    virtual int SuggestionSelected() const = 0;  // -1: none
    virtual std::vector<std::string> PickerLines() const = 0;
    virtual int PickerSelected() const = 0;
    // The lines the picker's list shows whole, top to bottom.
    virtual std::vector<int> PickerWholeLines() const = 0;
    virtual Rect ClientOf(Window window) const = 0;  // client area, window pixels
    virtual Rect LegendPane() const = 0;             // the legend's text control, client pixels
    virtual std::vector<Rect> TrainerLists() const = 0;
    virtual std::string LegendText() const = 0;  // UTF-8, line feeds
    virtual std::string GraphHorse() const = 0;  // the horse the graph window draws
    virtual std::string Clipboard() const = 0;   // UTF-8, line feeds
    // The chart and records windows' lines (UTF-8) and the chart's marked line (-1: none).
    virtual std::vector<std::string> ChartLines() const = 0;
    virtual int ChartSelected() const = 0;
    virtual int RecordsSelected() const = 0;
    virtual std::vector<std::string> RecordsLines() const = 0;
    // The field window's lines (UTF-8: the table's head, its rows, the notes) and the marked one
    // (-1: none).
    virtual std::vector<std::string> FieldLines() const = 0;
    virtual int FieldSelected() const = 0;
    // A window's caption, UTF-8.
    virtual std::string Title(Window window) const = 0;
    // How many characters of its list's font fit across the chart's or the records' list.
    virtual int ListColumns(Window window) const = 0;
    // The size one character of the font the legend got takes, as the shell measures a font.
    virtual Size LegendCell() const = 0;
    // How many whole characters across and whole lines down the legend's text area shows, in
    // the font the legend got.
    virtual Size LegendCells() const = 0;
    // Whether the legend's text area shows a horizontal and a vertical scroll bar.
    virtual std::pair<bool, bool> LegendScrollBars() const = 0;
    // What a program of the test machine (pdftotext, pdfinfo) writes to its standard output when
    // run with `before`, the file at `path` (named as the shell's files are) and `after`; empty
    // when it cannot be run.
    virtual std::string ToolOutput(const std::vector<std::string>& before, const std::string& path,
                                   const std::vector<std::string>& after) = 0;
    // Lets the windows handle their events (the worker's news among them) until `done` holds;
    // false when ten seconds pass first.
    virtual bool WaitFor(const std::function<bool()>& done) = 0;
    // The error boxes shown so far: each its main text, then each further line it shows (the
    // file, the advice), one line feed apart.
    virtual std::vector<std::string> Errors() const = 0;
    // The titles of those boxes, in the same order.
    virtual std::vector<std::string> ErrorTitles() const = 0;

    // The pointer the shell shows over `area` (of a window that is open), as the system is
    // asked for it there.
    virtual viewer::Pointer PointerOver(Area area) const = 0;

    virtual ShellScale Scale() const = 0;
    virtual PaneShot Pane() const = 0;
    // The font the pane draws its glyphs in; the chart's or the records' list font.
    virtual FontShot PaneFont() const = 0;
    virtual FontShot ListFont(Window window) const = 0;
    // One character of the font the shell gets for `font`, as it measures a font (the size the
    // rules of viewer/design.h are fed).
    virtual Size Measure(const viewer::FontDesign& font) const = 0;

    // The shell's grid painter on its own: `grid` painted at `cell`, one string per pixel row,
    // '#' where the text's colour is, '.' elsewhere.
    virtual std::vector<std::string> PaintedGrid(const viewer::TextGrid& grid, Size cell) const = 0;
};

// Collects a case's failed checks; a case runs on after one.
class Checks {
  public:
    bool True(bool condition, std::string_view what);
    template <class A, class B>
    bool Equal(const A& actual, const B& expected, std::string_view what) {
        if (actual == expected) {
            return true;
        }
        std::ostringstream text;
        text << what << ": got " << Show(actual) << ", expected " << Show(expected);
        failures_.push_back(text.str());
        return false;
    }
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    static std::string Show(const std::string& text) { return '"' + text + '"'; }
    static std::string Show(const char* text) { return Show(std::string(text)); }
    static std::string Show(const Rect& r);
    static std::string Show(const Size& size);
    template <class T>
    static std::string Show(const std::vector<T>& items) {
        std::string text = "[";
        for (std::size_t i = 0; i < items.size(); ++i) {
            text += (i > 0 ? ", " : "") + Show(items[i]);
        }
        return text + "]";
    }
    template <class T>
    static std::string Show(const T& value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }
    std::vector<std::string> failures_;
};

enum class ShellKind { kQt, kWin32 };

inline constexpr Size kLargeScreen{1920, 1080};
inline constexpr Size kMidScreen{1280, 1024};
inline constexpr Size kSmallScreen{1024, 768};

struct ShellCase {
    const char* name;
    void (*run)(Shell& shell, Checks& check);
    int fillers = 0;  // extra horses "FILLER AA", … in the fixture data set
    // Shells that do not pass the case yet, and why.
    std::vector<ShellKind> notYet = {};
    const char* notYetBecause = "";
    // The screen the case needs, at 96 dpi; a runner runs the cases of the screen it was given
    // (at another dpi, that screen that much larger).
    Size screen = kLargeScreen;
    // The one shell the case concerns (a message of its system); every shell when empty.
    std::optional<ShellKind> only = std::nullopt;
};

const std::vector<ShellCase>& ShellCases();

// The fixture data set's JSON, with `fillers` extra horses without races.
std::string FixtureJson(int fillers);
// Makes the profile folders below `home` and builds the fixture data set in them.
void MakeProfile(const std::string& home, int fillers);
// The report the run writes for `name` on the profile's data, the picker never asked.
std::string ExpectedReport(const std::string& home, const std::string& name);
std::string FileText(const std::string& path, bool* exists = nullptr);

// The runners' command line: [--screen=WIDTHxHEIGHT] [--dpi=N] [filter]; the screen is the one
// the runner's windows are on, in device pixels (the large one unless given), and the dpi the one
// the run's screen was given (96 unless given).
struct RunnerArguments {
    Size screen = kLargeScreen;
    int dpi = 96;
    std::string filter;
};
RunnerArguments ParseRunnerArguments(int argc, char** argv);

// Runs every case for `arguments.screen` whose name contains `arguments.filter` with a shell
// made by `start` (a fresh profile each), prints one line per case and each failure, and gives
// the exit status: 1 when a case failed or a case marked not yet for `kind` passed.
int RunShellCases(ShellKind kind,
                  const std::function<std::unique_ptr<Shell>(const ShellCase&)>& start,
                  const RunnerArguments& arguments);

}  // namespace stalvo::shells
