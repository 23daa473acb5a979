// Every call the viewer's logic makes on its windows, with no toolkit in sight: one view per
// window. Each shell (viewer/qt, viewer/win32) implements these over its own windows; the tests
// implement them with recording views. What a window looks like comes from design.h, which key
// does what from keys.h.
//
// The other way, a shell turns its toolkit's events into calls of the windows' logic:
//
//   main window (MainFormLogic, main_form_logic.h)
//     created, shown the first time     FormCreate(), FormShow()
//     name box focus in / out           OnNameBoxFocused(cause), OnNameBoxFocusLost(cause)
//     key down in any window            OnKeyDown(window, stroke) -> pass / drop / handled
//                                       (the legend, graph, chart, records and field windows
//                                       too)
//     character typed in the name box   OnNameChar(c) -> pass / drop
//     the box's text changed            OnNameChanged(text) -> the text the box keeps
//     the user edited the box's text    OnNameEdited(text) (the suggestions)
//     name box clicked                  NameEditClick()
//     a suggestion clicked              OnSuggestionClicked(i) (a click: pointer.h)
//     a press on a chart or records line  OnLinePressed(window, line) (the list itself
//                                       selects nothing)
//     pane click, double click          GLASSClick(), GLASSDblClick()
//     label clicks                      TrainerLabelClick(), JockeyLabelClick() (the chart
//                                       label takes none)
//     window closes                     FormClose()
//     the worker woke, the dpi changed  features().OnWorkerWoke(), features().OnWindowsRescaled()
//   field window (FieldWindowLogic, field_window_logic.h, through MainFormLogic::features())
//     the name box's text changed       OnFieldNameChanged(text) -> the text the box keeps
//     the user edited it                OnFieldNameEdited(text) (the suggestions)
//     a suggestion clicked              OnFieldSuggestionClicked(i)
//     a line of the table clicked       OnFieldLineClicked(line, column) (the head: sorts)
//   horse picker (HorseIndexLogic, horse_index_logic.h)
//     created                           FormCreate()
//     key down, character, mouse press  HorseListKeyDown(stroke), HorseListKeyPress(c),
//                                       HorseListMouseDown(button)
//   trainer, jockey, pixels windows (secondary_windows_logic.h)   FormCreate()
//   the program's start (viewer_start_logic.h)   RunViewerStart(start)
//
// The handlers of the windows as they always were keep their names of control and event
// (FormCreate, NameEditClick, GLASSClick, HorseListKeyDown, ...); a handler added since is
// named On and what happened (OnNameChanged, OnKeyDown), the same in both shells.
//
// Conventions of every interface here:
// - Texts are 8-bit byte strings: names in Windows-1252 / Latin-1, report text in code page
//   437 (the pane is given cells, see text_grid.h), the legend UTF-8. A shell decodes them for
//   display only.
// - Positions and sizes are pixels of the screen; a window's position is the top-left corner of
//   its outer frame.
// - Only the windows shown modally (ModalView) are shown and closed by ShowModal() and
//   Close(); ShowModal() returns when the window has closed. Every modal window and every
//   message box is owned by the main window, so it stays above it.
// - Nothing here throws, except where a call is said to run logic that may.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/error_message.h"
#include "viewer/print_layout.h"

namespace stalvo::viewer {

class TextGrid;
struct FigureGraph;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a window of `size` sits centred in `area`.
inline Point CentredIn(Size size, Rect area) {
    return {area.left + (area.width - size.width) / 2, area.top + (area.height - size.height) / 2};
}

// What the primary screen is now: its bounds, its work area (for centring), its size in
// device pixels, the dots per inch read when the program started, and the dots per inch the
// windows are laid out at (design.h; 96 where the toolkit scales on its own).
struct ScreenInfo {
    Rect bounds;  // the whole screen
    Rect workArea;
    Size pixels;
    int dpi = 96;
    int layoutDpi = 96;
};

// The save dialog: its title, the suggested path, the file types offered (the first chosen
// at first) and the extension added to a name without one.
struct FileType {
    std::string label;    // "UTF-8 text"
    std::string pattern;  // "*.txt"
};
struct SaveRequest {
    std::string title;
    std::string path;
    std::vector<FileType> types;
    std::string extension;
};
struct SaveChoice {
    std::string path;
    int type = 0;  // the index of the file type chosen
};

// The print dialog: the document's name in the print queue, the file offered when the report
// goes to a PDF file, and what heads each page (PageHeaderOf in print_layout.h).
struct PrintRequest {
    std::string document;
    std::string pdfPath;
    PrintTitle title;
};
// How the print dialog ended: what the user did, or that there was nothing to print on.
enum class PrintEnd {
    kPrinted,    // on the printer chosen
    kCancelled,  // closed without printing
    kNoPrinter,  // no printer is set up: the dialog could not offer one
    kToFile,     // the user asked for a file instead of paper, to be chosen next
    kToPdf,      // the dialog itself chose the PDF file to write (PrintAnswer::pdfPath)
};
struct PrintAnswer {
    PrintAnswer(PrintEnd how = PrintEnd::kCancelled, std::string path = {})
        : end(how), pdfPath(std::move(path)) {}
    PrintEnd end;
    std::string pdfPath;
};

// What every window of the viewer can be asked.
class WindowView {
  public:
    virtual ~WindowView() = default;
    // The outer frame's top-left corner, and its size.
    virtual Point Position() const = 0;
    virtual Size OuterSize() const = 0;
    // Moves the outer frame's corner to `where`.
    virtual void MoveTo(Point where) = 0;
    // The primary screen now.
    virtual ScreenInfo Screen() const = 0;
};

// A window shown only modally: the horse picker, the trainer and jockey index windows and the
// pixels/dpi window.
class ModalView : public WindowView {
  public:
    // Shows the window while its owner waits; returns once it has closed.
    virtual void ShowModal() = 0;
    // Closes it: ShowModal() returns.
    virtual void Close() = 0;
};

// The main window `MainForm`: the name box, the pane, the three labels, the suggestion list
// under the box, and the dialogs it opens.
class MainView : public WindowView {
  public:
    // The window's caption.
    virtual void SetTitle(const std::string& title) = 0;
    // The name box's text.
    virtual std::string NameText() const = 0;
    // Puts a text into the box, the caret at its end; no OnNameEdited follows.
    virtual void SetNameText(const std::string& text) = 0;
    // Selects all of the box's text, the caret at its end: typing then replaces it.
    virtual void SelectNameText() = 0;
    // The name box's ground.
    virtual void SetNameBackground(Rgb colour) = 0;
    // A solid caret of `size` in place of the box's own, while the box has the focus.
    virtual void ShowNameCaret(Size size) = 0;
    // Focus moves the logic makes: the shell reports them as moves within the window.
    virtual void FocusNameBox() = 0;
    virtual void FocusPane() = 0;
    // The pane's cells.
    virtual void ShowPane(const TextGrid& grid) = 0;
    // The standard error box, modal.
    virtual void ShowError(const ErrorMessage& message) = 0;
    // The list under the name box (no names: hidden); `selected` -1 when no line is chosen.
    virtual void ShowSuggestions(const std::vector<std::string>& names, int selected) = 0;
    // The system's clipboard, as its text.
    virtual void CopyToClipboard(const std::string& utf8) = 0;
    // The save dialog; nullopt when the user cancels.
    virtual std::optional<SaveChoice> AskSavePath(const SaveRequest& request) = 0;
    // Prints code page 437 bytes through the print dialog, to a printer or to a PDF file it
    // offers, and says how it ended; raises IoError when the output cannot be written.
    virtual PrintAnswer PrintReport(std::string_view report, const PrintRequest& request) = 0;
};

// A window that stands beside the main window and does not keep it waiting.
class ToolWindowView : public WindowView {
  public:
    // Shown, and not closed by the user since.
    virtual bool IsOpen() const = 0;
    // Shows it with its outer frame at `frame`, in front.
    virtual void Open(Rect frame) = 0;
};

// The legend (F1).
class LegendView : public ToolWindowView {
  public:
    // The legend's text: lines ended by "\n", not wrapped.
    virtual void SetText(const std::string& utf8) = 0;
};

// The figure graph (F2): drawn from LayOutGraph's geometry for its client area.
class GraphView : public ToolWindowView {
  public:
    // The graph to draw; redrawn at once when the window is open.
    virtual void SetGraph(const FigureGraph& graph) = 0;
};

// The chart window (F3) and the records window (F4): lines of text, one of them marked.
class LinesView : public ToolWindowView {
  public:
    // Its lines (code page 437) and the marked one (-1: none); redrawn at once when open.
    virtual void SetLines(const std::vector<std::string>& lines, int selected) = 0;
    // Hides it, as its close button does (Escape there).
    virtual void Close() = 0;
};
// The race chart (F3) and the trainers' and jockeys' records (F4): the same kind of window.
using ChartView = LinesView;
using RecordsView = LinesView;

// The field window (F5): a name box with its suggestions over the table, a list of lines.
class FieldView : public ToolWindowView {
  public:
    // The window's caption.
    virtual void SetTitle(const std::string& title) = 0;
    // Puts a text into the name box, the caret at its end; no OnFieldNameEdited follows.
    virtual void SetBoxText(const std::string& text) = 0;
    // The list under the name box (no names: hidden); `selected` -1 when no line is chosen.
    virtual void ShowSuggestions(const std::vector<std::string>& names, int selected) = 0;
    // The table's lines (code page 437), its head first, and the marked one (-1: none);
    // redrawn at once when open.
    virtual void SetLines(const std::vector<std::string>& lines, int selected) = 0;
    // Focus moves the logic makes, within the window.
    virtual void FocusBox() = 0;
    virtual void FocusTable() = 0;
    // The system's clipboard's text, UTF-8; empty when it holds none.
    virtual std::string ClipboardText() const = 0;
    // The open dialog (the request's path: the folder and file it opens on); nullopt when the
    // user cancels.
    virtual std::optional<std::string> AskOpenPath(const SaveRequest& request) = 0;
    // Hides it, as its close button does (Escape there).
    virtual void Close() = 0;
};

// The horse picker `NoSuchHORSE`: one list of 15 lines.
class HorseIndexView : public ModalView {
  public:
    // Line `line`'s text; the selection stays.
    virtual void SetLine(int line, const std::string& text) = 0;
    // The selected line, -1 when none.
    virtual int SelectedLine() const = 0;
    // Selects line `line` and shows it selected.
    virtual void SelectLine(int line) = 0;
    // The list gets the keyboard when the window shows.
    virtual void FocusList() = 0;
};

// The pixels/dpi window.
class PixelsView : public ModalView {
  public:
    // The texts of its two labels, `XYpixels` and `Zdpi`.
    virtual void SetTexts(const std::string& pixels, const std::string& dpi) = 0;
};

// The splash window.
class SplashView : public WindowView {
  public:
    // Titles it, shows it and has it paint at once (no message loop runs yet).
    virtual void ShowNow(const std::string& title) = 0;
};

// Makes the windows of the start (viewer_start_logic.h gives the order). Each lives until the
// program ends; all but the main window are owned by it, so that each stays above it.
class ViewerWindowMaker {
  public:
    virtual ~ViewerWindowMaker() = default;
    // The main window, with the legend and graph windows it owns.
    virtual void MakeMainWindow() = 0;
    // The horse picker, the two index windows and the pixels window, in this order.
    virtual void MakeHorseIndex() = 0;
    virtual void MakeTrainerIndex() = 0;
    virtual void MakeJockeyIndex() = 0;
    virtual void MakePixelDump() = 0;
    // Hands the main window's logic the others, once all exist.
    virtual void LinkWindows() = 0;
};

// What a shell does at start; RunViewerStart calls it in order.
class ViewerStart {
  public:
    virtual ~ViewerStart() = default;
    // Takes the named lock with no wait, held until the end, in the profile's folder
    // `profileFolder` too (see platform::AcquireInstanceLock); false when another instance
    // holds it, or when no lock can be set up at all (`unavailable` then says why).
    virtual bool TakeInstanceLock(const std::string& name, const std::string& profileFolder,
                                  std::string& unavailable) = 0;
    // What must exist before the first box or window: the application, COM, the screen's dpi.
    virtual void Prepare() = 0;
    // Tells the user, in the standard message box, that another instance runs; returns once
    // the message is closed.
    virtual void RefuseSecondInstance(const std::string& message) = 0;
    // The splash window (see SplashView), shown while the windows are made.
    virtual void ShowSplash() = 0;
    // What makes the windows.
    virtual ViewerWindowMaker& Windows() = 0;
    // Hides the splash once the windows exist.
    virtual void HideSplash() = 0;
    // Shows the main window the first time.
    virtual void ShowMainWindow() = 0;
    // Runs until the main window closes; returns the exit code.
    virtual int RunMessageLoop() = 0;
};

}  // namespace stalvo::viewer
