// How each window of the viewer looks: the one table both shells build their windows from.
// Control rectangles, fonts, colours, list rows, pens, titles and dialog texts are written here
// once; a shell only turns them into its toolkit's calls.
//
// Every length is given for the screen's dots per inch: the tables are designed at 96 dpi and
// each function scales them to the `dpi` it is given (a toolkit that scales on its own passes
// 96). Scaling rounds to the nearest pixel, so that 144 dpi gives exactly 1.5 times the design.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_texts.h"
#include "viewer/view.h"

namespace stalvo::viewer {

inline constexpr int kDesignDpi = 96;

// `value` pixels at 96 dpi, at `dpi`.
int Scaled(int value, int dpi);
Size Scaled(Size size, int dpi);
Rect Scaled(Rect rect, int dpi);

// The windows' colours.
inline constexpr Rgb kDesktopColour{0, 78, 152};  // the Windows desktop the windows were drawn for
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kAqua{0, 255, 255};
inline constexpr Rgb kMoneyGreen{192, 220, 192};
inline constexpr Rgb kHorseIndexGrey{128, 128, 128};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGreyText{109, 109, 109};
inline constexpr Rgb kButtonFace{240, 240, 240};
inline constexpr Rgb kLightGrey{200, 200, 200};

// The faces the windows name; a shell picks the nearest fixed-pitch face it has for the first
// two, its own dialog font for the third.
enum class Face { kConsolas, kLucidaConsole, kDialog };

// The families a fixed-pitch face is drawn in, the first of them a shell has: the face named,
// then the fixed-pitch faces with the box-drawing glyphs that other systems have in its place
// (never a generic family, which may fall back to a proportional face). Empty for kDialog.
std::span<const std::string_view> FamiliesOf(Face face);

struct FontDesign {
    Face face = Face::kConsolas;
    int height = 0;  // character height in pixels
    bool bold = false;
};

// The mouse pointer a part of a window shows: the system's arrow, its pointing hand, its no-entry
// sign (a circle with a bar).
enum class Pointer { kArrow, kHand, kNoEntry };

// Which pointer each part of the windows shows, on both shells. The parts not named here (the
// windows' frames, the legend's text, the index and pixels windows) show what the system's own
// control shows.
struct PointerDesign {
    Pointer mainWindow;   // the main window's ground
    Pointer nameBox;      // where the name is typed
    Pointer pane;         // GLASS
    Pointer labels;       // CHART, TRAINER, JOCKEY
    Pointer suggestions;  // the list under the name box
    Pointer pickerList;   // the picker's 15 lines
    Pointer linesLists;   // the chart's and the records' lines
    Pointer graph;        // the figure graph's drawing
};
inline constexpr PointerDesign kPointers{
    .mainWindow = Pointer::kArrow,
    .nameBox = Pointer::kHand,
    .pane = Pointer::kNoEntry,
    .labels = Pointer::kArrow,
    .suggestions = Pointer::kArrow,
    .pickerList = Pointer::kArrow,
    .linesLists = Pointer::kArrow,
    .graph = Pointer::kArrow,
};

// Colours of a text on its ground.
struct Colours {
    Rgb background;
    Rgb text;
};

struct LabelDesign {
    std::string_view id;  // the control's name
    std::string_view caption;
    Rect place;
};

struct SuggestionListDesign {
    int rows = 0;       // names shown at most (the list has no scroll bar)
    int rowHeight = 0;  // one line of the list
    FontDesign font;
    Colours colours;
};

struct MainWindowDesign {
    Size client;
    Rgb background;
    Rect nameBox;
    FontDesign nameFont;     // the largest size; the font got is measured, see NameFontHeight
    int nameTextMargin = 0;  // left and right, inside the box
    Size caret;              // the solid caret of the name box
    // The caret's top in the box; its left edge stands where the next character goes. It inverts
    // what it covers (the system's solid caret), shows at once after each key, click and change
    // of the text, then blinks at the system's rate.
    int caretTop = 0;
    Rgb nameText;
    Rgb nameIdle;     // the box's ground while it waits for a name
    Rgb nameRunning;  // while a name is looked up
    Rect pane;
    Colours paneColours;
    std::array<LabelDesign, 3> labels;  // chart, trainer, jockey
    FontDesign labelFont;
    Colours labelColours;
    SuggestionListDesign suggestions;
};
MainWindowDesign MainDesign(int dpi);

// Where the pane's grid stands in a pane of `pane` pixels (device pixels, so that box strokes
// fall on whole pixels): the largest whole cells of which 80 × 25 fit, the grid centred.
struct PaneGrid {
    Size cell;
    Point origin;  // the first cell's top-left corner in the pane
};
PaneGrid PaneGridIn(Size pane);

// What a shell measures of a font: the size of one character of the font it got for `height`
// (a fixed-pitch face): the advance of 'M' across, the font's height down.
using MeasureFont = std::function<Size(int height)>;

// The largest font height, at most `largest`, at which `columns` characters fit `room` across
// and one fits it high; never below 6.
int FittingFontHeight(int largest, int columns, Size room, const MeasureFont& measure);

// The font of the pane's cells, on the screen and on a printed page: the design's face, regular.
inline constexpr FontDesign kCellFont{Face::kConsolas, 0, false};

// The cells' font for cells of `cell` pixels: kCellFont at the largest height at which one
// character, as the shell measures the font it got, fits the cell across and down. The shell
// draws each glyph in that font as it got it, never narrowed to the cell.
FontDesign CellFontFor(Size cell, const MeasureFont& measure);

// The name box's font: the largest height (at most the design's) at which `kNameEditMaxLength`
// characters and the caret fit the box between its margins.
int NameFontHeight(const MainWindowDesign& design, const MeasureFont& measure);

struct HorseIndexDesign {
    std::string_view title;
    Size client;
    Size list;  // at the client's top left; the control cuts it to its 15 whole lines
    int lineHeight = 0;
    FontDesign font;
    Colours colours;
    Rgb background;
};
HorseIndexDesign HorseIndexDesignAt(int dpi);

// The trainer and jockey index windows: two empty lists each.
struct IndexWindowDesign {
    std::string_view id;
    std::string_view title;
    Size client;
    std::array<LabelDesign, 2> lists;  // the lists' names and places (no caption)
    int itemHeight = 0;
    FontDesign font;
    Rgb background;
};
IndexWindowDesign TrainerDesign(int dpi);
IndexWindowDesign JockeyDesign(int dpi);
// The frame and title bar of the system the windows were drawn on (the jockey index was drawn by
// its outer size on it).
inline constexpr Size kDesignFrame{16, 39};

struct PixelsDesign {
    std::string_view title;
    Size client;
    std::array<LabelDesign, 2>
        labels;  // pixels, dpi; captions are the texts before the first showing
    FontDesign font;
    Colours colours;
    Rgb background;
};
PixelsDesign PixelsDesignAt(int dpi);

struct SplashDesign {
    std::string_view title;
    Size client;
    Rgb background;
};
SplashDesign SplashDesignAt(int dpi);

// The legend (F1): its text in a fixed-pitch font, not wrapped.
struct LegendDesign {
    std::string_view title;
    int columns = 0;    // the legend's 80 and room for the frame
    int lines = 0;      // shown at once, when the screen has room
    int margin = 0;     // room each side of the text: the text control's frame and margins, and a
                        // scroll bar wider than designed (one sized for another dpi)
    int scrollBar = 0;  // the room at the right the client keeps for the scroll bar
    FontDesign font;
    Colours colours;
};
LegendDesign LegendDesignAt(int dpi);

// The legend's client for a `cell`, the size one character of the font the shell got takes
// (as the shell measures its font): the columns across beside the scroll bar and the lines down,
// within the margins.
Size LegendClient(const LegendDesign& design, Size cell);

// The chart (F3) and records (F4) windows: a list of lines filling the window, one of them
// marked, with a vertical scroll bar when the lines outnumber the rows.
struct LinesWindowDesign {
    std::string_view id;  // the window's name
    std::string_view title;
    Size client;
    int columns = 0;    // the lines' 80 and room for the list's margins, across the client
    int rows = 0;       // lines shown at once
    int rowHeight = 0;  // one line of the list
    int scrollBar = 0;  // the room at the right the client keeps for the scroll bar
    FontDesign font;    // the largest size; LinesFontHeight gives the one that fits
    Colours colours;
};
LinesWindowDesign ChartDesignAt(int dpi);
LinesWindowDesign RecordsDesignAt(int dpi);

// The lines' font: the largest height (at most the design's) at which the design's columns fit
// the client beside the scroll bar and a character fits a row.
int LinesFontHeight(const LinesWindowDesign& design, const MeasureFont& measure);

// The field window (F5): a name box over a list of lines, the table's head line first, then one
// line a horse; the list scrolls both ways, as the table is wider than the window.
struct FieldWindowDesign {
    std::string_view id;  // the window's name
    std::string_view title;
    Size client;
    Rect nameBox;
    FontDesign boxFont;  // the largest size; FieldBoxFontHeight gives the one that fits
    int boxMargin = 0;   // left and right, inside the box
    Colours boxColours;
    LabelDesign hint;  // what the box takes, beside it
    FontDesign hintFont;
    Colours hintColours;
    Rect table;
    int rowHeight = 0;  // one line of the table
    FontDesign tableFont;
    Colours tableColours;
    Rgb background;
    SuggestionListDesign suggestions;  // under the name box
};
FieldWindowDesign FieldDesignAt(int dpi);

// The field's name box font: the largest height (at most the design's) at which the name box's
// 30 characters and one more fit the box between its margins.
int FieldBoxFontHeight(const FieldWindowDesign& design, const MeasureFont& measure);

// The figure graph (F2).
struct GraphDesign {
    std::string_view title;
    Size client;
    FontDesign font;
    Rgb background;
    Rgb text;  // title, axis values, dates, figures
    Rgb axis;
    int axisPen = 0;
    Rgb par;  // dashed
    int parPen = 0;
    int parDash = 0;  // each dash and each gap, flat ended
    // Every line and dot is drawn pixel-exact, not smoothed: as the system draws them on both.
    Rgb line;  // the figures joined, and their dots
    int linePen = 0;
    int dotRadius = 0;
};
GraphDesign GraphDesignAt(int dpi);

// The standard error box.
inline constexpr std::string_view kErrorBoxTitle = kViewerName;

// The save and print dialogs: both suggest a file beside the report file.
inline constexpr std::string_view kSaveTitle = "Save the report";
inline constexpr std::string_view kSaveExtension = "txt";
inline constexpr std::string_view kPrintDocument = "F1Memo";
// Where a report goes as a PDF file when the print dialog has no printer or the user asks for a
// file: the save dialog, the print dialog's PDF file offered.
inline constexpr std::string_view kPdfSaveTitle = "Save the report as PDF";
inline constexpr std::string_view kPdfTypeLabel = "PDF document";
inline constexpr std::string_view kPdfPattern = "*.pdf";
inline constexpr std::string_view kPdfExtension = "pdf";

// What the viewer's windows are, for the key table and for placing the legend and the graph.
// kField: the field window's table has the keyboard; kFieldBox: its name box has it.
enum class ViewerWindow {
    kMain,
    kNameBox,
    kLegend,
    kGraph,
    kChart,
    kRecords,
    kField,
    kFieldBox,
    kPicker,
    kOther
};

// Where a window that stands beside the main window goes (the legend, the graph): `wanted` is
// its outer size, `main` the main window's outer frame and `nameBox` the name box on the screen.
// Beside the main window where the work area has room (the main window steps aside within the
// work area when that makes room); otherwise where it covers the least of the main window and
// never the name box. Never off the work area: a window larger than it is cut to it.
struct Placement {
    Rect window;
    Point main;           // where the main window stands afterwards
    bool beside = false;  // false: the work area had no room beside the main window
};
// `mayMoveMain` is false while another such window is open beside it.
Placement PlaceBeside(Size wanted, Rect main, Rect nameBox, Rect workArea, bool mayMoveMain);

// A window that would open with its corner on (or within a step of) another open window's steps
// away from the main window and down, a title bar's height at a time (`kCascadeStep` at 96 dpi),
// so that every title bar shows. A step that would cover the name box is not taken.
inline constexpr int kCascadeStep = 30;
Rect ClearOf(Rect window, const std::vector<Rect>& others, Rect main, Rect nameBox, Rect workArea,
             int step);

// The share of `window` that the windows of `above` (in front of it) hide, 0 to 1.
double HiddenShare(Rect window, const std::vector<Rect>& above);

// Where a window of outer size `wanted` goes on a work area with no room beside the main window,
// in front of the windows `open` (oldest first): off the name box and inside the work area, so
// that every open window keeps its title bar (its top `titleBar` pixels) and at least half of
// itself in sight, the highest such place and then the leftmost. A window too tall to pass the
// name box is cut to the room under it; where no place keeps them all, the window is made
// shorter, a title bar at a time down to a quarter of its height, until one does; else it goes,
// at the height that does the least harm, where it covers the fewest title bars and hides the
// least of the worst hidden window.
Rect CascadeOver(Size wanted, const std::vector<Rect>& open, Rect nameBox, Rect workArea,
                 int titleBar);

}  // namespace stalvo::viewer
