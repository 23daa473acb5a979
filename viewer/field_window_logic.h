// The field window (F5): the horses of a race side by side. Its list of at most 24 names comes
// from its name box (a name at a time, with the name box's rules and suggestions), from the
// clipboard (Ctrl+V) or from a text file (Ctrl+O), one name a line; its table is one row a horse
// (viewer/lines/field.h), in the order given until a column sorts it.
//
//   name box: Enter        -> adds the chosen suggestion or the typed name; with the box empty,
//                             as Enter in the table
//             Up / Down    -> a suggestion; Down without suggestions: the table
//             Escape       -> closes the suggestions, else the window
//   table:    Up / Down    -> the row above / below
//             Enter        -> kShowHorse with the row's horse; a row not on file takes the name
//                             on file nearest it instead
//             Delete       -> the row goes
//             Left / Right -> sorted by the column before / after; a click on a column's head
//                             sorts by it, a second click the other way
//   both:     Tab (the other part), Ctrl+V (the clipboard's names), Ctrl+O (kOpenFile: the
//             caller asks for a file and hands it to ReadFile), Ctrl+C / Ctrl+S / Ctrl+P (kCopy,
//             kSave, kPrint: the caller copies, saves and prints the texts below)
//
// From the chart window, F5 opens the window on the chart's race as its field stood on the
// morning of that race (OpenReplay): the race's runners in the chart's order, each as of that
// day, and where each finished; the caption names the race and its day, and so do the names its
// files are offered under. Delete takes a runner out; a name typed, pasted or read leaves the
// replay for the field of names, the name added to it; F5 elsewhere opens that field again.
//
// A name not on file stays in the list, marked in its row with the name on file nearest it; no
// picker opens. The list is kept in a file (one name a line, UTF-8, written beside it and renamed
// over it) after each change and read back at the next start. Until the runner map for the
// field's day exists the window lists the names under a line that says how far its making is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/day_number.h"
#include "data/data_set.h"
#include "data/race_map.h"
#include "viewer/keys.h"
#include "viewer/lines/field.h"
#include "viewer/lines_window_logic.h"
#include "viewer/print_layout.h"
#include "viewer/view.h"

namespace stalvo::viewer {

// The file the field's list is kept in, in the exec folder.
inline constexpr std::string_view kFieldListFileName = "Field.txt";
// Where the profile `profile` keeps it.
std::string FieldListPath(const std::string& profile);

// The window's caption and the name its files are offered under, unless a caller sets others.
inline constexpr std::string_view kFieldTitle = "Stalvo32: field";
inline constexpr std::string_view kFieldFileName = "FIELD";

// What the caller does after a key: kClose, kShowHorse, kCopy, kSave, kPrint or kOpenFile.
using FieldAction = WindowAction;

// Whether a column sorts high to low at its first choosing (numbers and dates: the best figure,
// the newest start first) or low to high (texts A to Z, and the finishes: the winner first).
bool SortsHighFirst(FieldColumn column);

class FieldWindowLogic {
  public:
    FieldWindowLogic(DataSet& data, std::string listPath);
    FieldWindowLogic(const FieldWindowLogic&) = delete;
    FieldWindowLogic& operator=(const FieldWindowLogic&) = delete;

    // The window its texts go to (null: none).
    void SetView(FieldView* view) { view_ = view; }
    // The caption, and the name the save and print dialogs offer and the printed pages are
    // headed by ("<name> <yyyy-mm-dd>").
    void SetHeading(std::string title, std::string fileName);
    const std::string& title() const { return title_; }
    const std::string& fileName() const { return fileName_; }

    // Reads the kept list (a missing or damaged file: none).
    void Load();
    // Opens for `day`: the rows made from `map` (null while it is made; `progress` then says
    // how far it is). A failed read throws IoError, as do the calls below that make rows.
    void Open(CalendarDate day, const RaceMap* map, double progress);
    // Opens on the race of `start` (a slot of a shown block's race table) as its field stood on
    // the morning of that race (Field::Replay), the rows made once `map`, the runner map made
    // for `mapDay`, exists. The kept list is left as it is.
    void OpenReplay(const RaceEntry& start, CalendarDate mapDay, const RaceMap* map,
                    double progress);
    // The map was made, or is further on.
    void MapProgress(const RaceMap* map, double progress);
    // A command of the key table; `inBox` when the name box has the keyboard.
    FieldAction Key(Command command, bool inBox);

    // The name box's text after any change: the text it keeps (the name box's rules).
    std::string BoxChange(const std::string& text) const;
    // The user edited the box: its text now and the names on file it suggests.
    void BoxEdited(const std::string& text, std::vector<std::string> suggestions);
    void OnSuggestionClicked(int index);
    // A click on line `line` of the table, at character `column` (from the line's start): on
    // the head line, sorts by the column there; on a row, chooses it.
    void LineClicked(int line, int column);

    // Adds the names of a text (one a line, as ReadNameList takes them), as Ctrl+V does.
    void AddList(std::string_view text);
    // Adds the names of the text file at `path`. Raises IoError when it cannot be read.
    void ReadFile(const std::string& path);

    // The table as the window shows it (code page 437), each line ended by CR LF.
    std::string TableText() const;
    // The table then every block, as text (code page 437, CR LF).
    std::string Text() const;
    // The table as CSV (Field::Csv).
    std::string Csv() const;
    // What Ctrl+P prints: the table in bands of the printed page's 80 columns (each band begins
    // with the name), a page break, then every horse's block.
    std::string PrintText() const;
    // The day the field is made for: a replayed race's own day.
    DayNumber day() const;
    // The day the runner map the rows are made from is made for (today's, for a replay too).
    DayNumber mapDay() const;
    // The start whose race is replayed; none for the field of names.
    const std::optional<RaceEntry>& replay() const { return replay_; }

    const std::vector<std::string>& names() const { return names_; }
    const Field& field() const { return field_; }
    int selected() const { return selected_; }
    std::optional<FieldColumn> sortColumn() const { return sort_; }
    bool descending() const { return descending_; }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& suggestions() const { return suggestions_; }

  private:
    void AddNames(const std::vector<std::string>& names, std::size_t refused);
    // names_ changed: kept, its rows made again and shown.
    void ListChanged();
    void OpenOn(CalendarDate day, const RaceMap* map, double progress);
    // The field of names again, with its own heading.
    void EndReplay();
    // Rows there are to show once made: the race's runners, or the list's names.
    bool HasRows() const;
    void Remake();
    void SortAgain();
    void Keep();
    void Show();
    FieldAction RowEnter();
    void MoveRow(int by);
    void SortBy(FieldColumn column, bool descending);
    void CloseSuggestions();
    void SetBox(const std::string& text);
    // The first name of names_ that gave row `row`.
    std::size_t NameIndexOf(std::size_t row) const;

    DataSet& data_;
    FieldView* view_ = nullptr;
    std::string listPath_;
    std::string title_{kFieldTitle};
    std::string fileName_{kFieldFileName};
    std::vector<std::string> names_;
    Field field_;
    bool made_ = false;  // field_ holds the rows of names_, or of the race replayed
    std::optional<RaceEntry> replay_;
    // The finishing places of the runners Delete took out of the replayed race.
    std::vector<std::string> dropped_;
    CalendarDate day_{};
    const RaceMap* map_ = nullptr;
    double progress_ = 0;
    std::optional<FieldColumn> sort_;
    bool descending_ = false;
    int selected_ = -1;  // the chosen row, -1 for none
    std::string note_;   // said under the table until the next change
    std::string box_;
    std::vector<std::string> suggestions_;
    int suggestion_ = -1;
    std::vector<std::string> lines_;
};

}  // namespace stalvo::viewer
