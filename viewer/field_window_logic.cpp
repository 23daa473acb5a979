/*
 * Holds the state behind a name box over a table of horses and turns each key, click and list of
 * names into new lines for the view. The table has two sources: the list in `names_`, which is
 * written to disk after each change, or one past race while `replay_` is set. A change to either
 * clears `made_`; Remake then rebuilds `field_` once a map is there, and Show sends the lines with
 * their notes, so Remake has to come before Show. Key handles what it can by itself and hands the
 * rest back to its caller as a FieldAction.
 */
#include "viewer/field_window_logic.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/layout.h"
#include "common/platform/file.h"
#include "common/platform/small_file.h"
#include "report/cp437.h"
#include "viewer/lines/lines_text.h"
#include "viewer/name_rules.h"

namespace stalvo::viewer {

namespace {

// More than any list of 24 names needs; a longer file is read no further.
constexpr std::size_t kMostListBytes = 1 << 20;

// The printed band's name column: the name box's 30 characters.
constexpr std::size_t kBandNameWidth = kNameEditMaxLength;

// Sets the length exactly: a short text is filled with blanks and a longer one is cut to `width`,
// which PrintText relies on to keep its columns in line.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// For a text of blanks alone, or an empty one, the search gives npos; npos + 1 wraps to 0, so the
// whole text is erased.
std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool IsFinish(FieldColumn column) {
    return column == FieldColumn::kFinish || column == FieldColumn::kRaceFinish;
}

// The date is tested before the text columns, so it gets its own words however IsTextColumn
// classes it.
std::string_view SortWords(FieldColumn column, bool descending) {
    if (column == FieldColumn::kDate) {
        return descending ? "newest first" : "oldest first";
    }
    if (!IsTextColumn(column)) {
        return descending ? "highest first" : "lowest first";
    }
    return descending ? "Z to A" : "A to Z";
}

}  // namespace

std::string FieldListPath(const std::string& profile) {
    return ExecFolder(profile) + std::string(kFieldListFileName);
}

// The direction a column takes when it is first chosen; LineClicked turns it round on a second
// click on the same head.
bool SortsHighFirst(FieldColumn column) {
    // A finish sorts the best place, the winner, first.
    return !IsTextColumn(column) && !IsFinish(column);
}

FieldWindowLogic::FieldWindowLogic(DataSet& data, std::string listPath)
    : data_(data), listPath_(std::move(listPath)) {}

void FieldWindowLogic::SetHeading(std::string title, std::string fileName) {
    title_ = std::move(title);
    fileName_ = std::move(fileName);
    // Without a view the heading is just kept; OpenOn passes it on when the window opens.
    if (view_ != nullptr) {
        view_->SetTitle(title_);
    }
}

// Reads the kept names but builds no rows: they come with the next OpenOn or MapProgress. A file
// that cannot be read gives an empty list and no note.
void FieldWindowLogic::Load() {
    const auto bytes = platform::ReadFileStart(listPath_, kMostListBytes);
    names_ = bytes ? ReadNameList(*bytes).names : std::vector<std::string>{};
    made_ = false;
    if (!names_.empty()) {
        note_ = "The field kept from the last session (Delete in the table takes a horse out).";
    }
}

void FieldWindowLogic::Open(CalendarDate day, const RaceMap* map, double progress) {
    EndReplay();
    OpenOn(day, map, progress);
}

void FieldWindowLogic::OpenReplay(const RaceEntry& start, CalendarDate mapDay, const RaceMap* map,
                                  double progress) {
    // Has to be set before OpenOn, since Remake, Show and HasRows choose between the race and the
    // names by it. `names_` stays as it is, so the field of names can come back afterwards.
    replay_ = start;
    // The dropped places belong to the race shown before; kept, they would take runners out of
    // this one.
    dropped_.clear();
    selected_ = -1;
    note_.clear();  // the notes of the field of names say nothing of the race
    const ReplayedRace race = ReplayedRaceOf(start);
    SetHeading(std::string(kFieldTitle) + " of " + ReplayTitle(race), race.race);
    OpenOn(mapDay, map, progress);
}

// Goes back to the field of names, and does nothing when no race is shown. It leaves the table
// unmade, so the caller must go on to Remake and Show, as OpenOn and ListChanged do.
void FieldWindowLogic::EndReplay() {
    if (replay_) {
        replay_.reset();
        made_ = false;
        selected_ = -1;
        SetHeading(std::string(kFieldTitle), std::string(kFieldFileName));
    }
}

// For a race the answer comes from `field_`, so it holds good after Remake; for names the list
// itself answers, even before a map is there.
bool FieldWindowLogic::HasRows() const {
    return replay_ ? field_.replayed().has_value() : !names_.empty();
}

void FieldWindowLogic::OpenOn(CalendarDate day, const RaceMap* map, double progress) {
    day_ = day;
    map_ = map;
    progress_ = progress;
    // Cleared even when the map is the same one, because the day or the race may have changed.
    made_ = false;
    if (view_ != nullptr) {
        view_->SetTitle(title_);
    }
    Remake();
    Show();
    if (view_ != nullptr) {
        view_->FocusBox();
    }
}

void FieldWindowLogic::MapProgress(const RaceMap* map, double progress) {
    // Maps are compared by address. Progress calls with the same map keep the rows already built,
    // and a null map means that it is still being made.
    if (map != map_) {
        made_ = false;
    }
    map_ = map;
    progress_ = progress;
    Remake();
    Show();
}

DayNumber FieldWindowLogic::day() const {
    return replay_ ? KeyDay(*replay_) : mapDay();
}

// A year of 0 stands for no day and gives day number 0.
DayNumber FieldWindowLogic::mapDay() const {
    return day_.year == 0 ? 0 : DateToDayNumber(day_.year, day_.month, day_.day);
}

// Rebuilds `field_` from its source unless it is up to date. `made_` becomes true nowhere else,
// and a change of `map_` clears it, so `made_` also implies a map. Without a map the old rows stay
// in `field_`, which is why the other methods test `made_` or `map_` before they use them.
void FieldWindowLogic::Remake() {
    if (made_ || map_ == nullptr) {
        return;
    }
    if (replay_) {
        field_.Replay(data_, *map_, ChartFactsOfStart(data_, *map_, *replay_));
        // Runs from the last row to the first, so that a removal does not shift rows still to be
        // looked at. The runners taken out earlier have to go again here, as Replay brings the
        // whole race back.
        for (std::size_t row = field_.rows().size(); row-- > 0;) {
            const std::string& place = field_.rows()[row].Cell(FieldColumn::kRaceFinish).text;
            if (std::find(dropped_.begin(), dropped_.end(), place) != dropped_.end()) {
                field_.Remove(row);
            }
        }
    } else {
        field_.Make(data_, *map_, names_, {day_, false});
    }
    made_ = true;
    SortAgain();
    const int rows = static_cast<int>(field_.rows().size());
    // Keeps the choice within the new rows: row 7 of a table now 5 rows long becomes row 4, and -1
    // (none) becomes row 0. An empty table has no choice.
    selected_ = rows == 0 ? -1 : std::clamp(selected_, 0, rows - 1);
}

void FieldWindowLogic::SortAgain() {
    if (sort_) {
        field_.SortBy(*sort_, descending_);
    }
}

// Chooses the lines in a fixed order: no map yet, a race not found, an empty list, then the table.
// `lines_` keeps them without the notes, which go into the copy sent to the view.
void FieldWindowLogic::Show() {
    lines_.clear();
    if (map_ == nullptr) {
        lines_.push_back(MapProgressLine(progress_));
        for (const std::string& name : replay_ ? std::vector<std::string>{} : names_) {
            lines_.push_back("  " + name);
        }
    } else if (replay_ && !HasRows()) {
        lines_.push_back("This race is no longer in the charts: the data set has changed.");
    } else if (!replay_ && names_.empty()) {
        lines_.push_back(
            "No horse in the field yet: type a name and press Enter, paste names (Ctrl+V) or "
            "read them from a file (Ctrl+O).");
    } else {
        lines_ = field_.TableLines();
    }
    const bool table = map_ != nullptr && HasRows();
    std::vector<std::string> shown = lines_;
    if (table && sort_) {
        AddNote(shown, "Sorted by " + std::string(FieldColumnHead(*sort_)) + ", " +
                           std::string(SortWords(*sort_, descending_)) + ".");
    }
    if (!note_.empty()) {
        AddNote(shown, note_);
    }
    if (view_ != nullptr) {
        view_->SetLines(shown, table && selected_ >= 0 ? selected_ + 1 : -1);
    }
}

// Writes the whole list anew, one name a line, turned from Latin-1 into UTF-8. An empty list gives
// an empty file. A failure replaces the note, so this must run before Show.
void FieldWindowLogic::Keep() {
    std::string bytes;
    for (const std::string& name : names_) {
        bytes += Latin1ToUtf8(name) + "\r\n";
    }
    if (!platform::ReplaceFileWhole(listPath_, bytes)) {
        note_ =
            "The list could not be kept in " + listPath_ + "; the next start will not offer it.";
    }
}

void FieldWindowLogic::AddNames(const std::vector<std::string>& names, std::size_t refused) {
    note_.clear();
    EndReplay();
    for (const std::string& name : names) {
        // Names beyond the limit are counted with those the reader refused: with room for two,
        // three names add two and count one. Duplicates are not looked for here; NameIndexOf copes
        // with them.
        if (names_.size() < kFieldMostNames) {
            names_.push_back(name);
        } else {
            ++refused;
        }
    }
    note_ = RefusedLine(refused);
    ListChanged();
}

// The order matters: Remake does nothing while `made_` is true, and Show has to come last to show
// both the new rows and a note left by Keep.
void FieldWindowLogic::ListChanged() {
    made_ = false;
    Keep();
    Remake();
    Show();
}

void FieldWindowLogic::AddList(std::string_view text) {
    const NameList list = ReadNameList(text);
    AddNames(list.names, list.refused);
}

void FieldWindowLogic::ReadFile(const std::string& path) {
    const auto file = platform::DiskFiles().OpenInput(path);
    std::string text;
    std::array<std::uint8_t, 1 << 14> chunk{};
    // The size read so far is also the next offset. The limit is tested before each 16384-byte
    // chunk, so a long file stops after at most 65 chunks, one more than the limit. A chunk that
    // is not filled ends the file.
    while (text.size() <= kMostListBytes) {
        const std::size_t got = file->ReadAt(text.size(), chunk);
        text.append(reinterpret_cast<const char*>(chunk.data()), got);
        if (got < chunk.size()) {
            break;
        }
    }
    file->Close();
    AddList(text);
}

std::string FieldWindowLogic::BoxChange(const std::string& text) const {
    return NameBoxText(text);
}

void FieldWindowLogic::BoxEdited(const std::string& text, std::vector<std::string> suggestions) {
    box_ = text;
    suggestions_ = text.empty() ? std::vector<std::string>{} : std::move(suggestions);
    // No line is marked in a new list, so Enter takes the typed text until an arrow key marks one.
    // The mark must not outlive its list, because Key uses it as an index.
    suggestion_ = -1;
    if (view_ != nullptr) {
        view_->ShowSuggestions(suggestions_, suggestion_);
    }
}

void FieldWindowLogic::CloseSuggestions() {
    // Noted before the list is cleared, so that the view is called just when a list was in sight.
    const bool shown = !suggestions_.empty();
    suggestions_.clear();
    suggestion_ = -1;
    if (shown && view_ != nullptr) {
        view_->ShowSuggestions(suggestions_, suggestion_);
    }
}

void FieldWindowLogic::SetBox(const std::string& text) {
    box_ = text;
    if (view_ != nullptr) {
        view_->SetBoxText(text);
    }
}

void FieldWindowLogic::OnSuggestionClicked(int index) {
    if (index < 0 || index >= static_cast<int>(suggestions_.size())) {
        return;
    }
    // A copy, not a reference: CloseSuggestions clears the list it comes from.
    const std::string name = suggestions_[static_cast<std::size_t>(index)];
    CloseSuggestions();
    SetBox({});
    AddNames({name}, 0);
    if (view_ != nullptr) {
        view_->FocusBox();
    }
}

void FieldWindowLogic::SortBy(FieldColumn column, bool descending) {
    // The chosen horse stays chosen wherever its row goes.
    const int rows = static_cast<int>(field_.rows().size());
    const FieldRow* chosen = selected_ >= 0 && selected_ < rows
                                 ? &field_.rows()[static_cast<std::size_t>(selected_)]
                                 : nullptr;
    const std::string typed = chosen != nullptr ? chosen->typed : std::string();
    // Counts the rows of the same typed name above the chosen one, to tell duplicates apart. With
    // rows A, B, A and the third chosen this gives 1, so the second A met after sorting is chosen
    // again. Name and count are copied out because Remake replaces the rows `chosen` points to;
    // after it the pointer is just tested for null.
    const auto before = chosen != nullptr
                            ? static_cast<std::size_t>(std::count_if(
                                  field_.rows().begin(), field_.rows().begin() + selected_,
                                  [&](const FieldRow& row) { return row.typed == typed; }))
                            : 0;
    sort_ = column;
    descending_ = descending;
    // With no table made, the choice of column is kept and Remake applies it later.
    if (!made_) {
        return;
    }
    // Sorted from the order given, so that rows equal in the column keep it.
    made_ = false;
    Remake();
    if (chosen != nullptr) {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < field_.rows().size(); ++i) {
            // `seen` goes up just on rows of the same name, since the second test is not reached
            // for others.
            if (field_.rows()[i].typed == typed && seen++ == before) {
                selected_ = static_cast<int>(i);
                break;
            }
        }
    }
}

void FieldWindowLogic::LineClicked(int line, int column) {
    if (map_ == nullptr || !HasRows() || line < 0) {
        return;
    }
    if (line == 0) {
        const auto widths = field_.ColumnWidths();
        std::size_t start = 0;
        const std::size_t columns = field_.columns();
        for (std::size_t c = 0; c < columns; ++c) {
            // A click on the blanks after a column counts for it.
            const std::size_t end = start + widths.at(c) + 2;
            if (column < static_cast<int>(end) || c + 1 == columns) {
                const auto chosen = static_cast<FieldColumn>(c);
                SortBy(chosen, sort_ == chosen ? !descending_ : SortsHighFirst(chosen));
                Show();
                return;
            }
            start = end;
        }
        return;
    }
    // Lines below the last row, such as notes, choose nothing.
    if (line <= static_cast<int>(field_.rows().size())) {
        selected_ = line - 1;
        Show();
    }
}

std::size_t FieldWindowLogic::NameIndexOf(std::size_t row) const {
    // Rows of the same typed name are the same row: the first such name gave the first of them.
    const std::string& typed = field_.rows().at(row).typed;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < row; ++i) {
        seen += field_.rows()[i].typed == typed ? 1 : 0;
    }
    // Finds the name with as many equals before it as the row has: for names A, B, A and a row
    // with one A above it, index 2. Without a match the result is `names_.size()`, which callers
    // must test before using it as an index.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == typed && seen-- == 0) {
            return i;
        }
    }
    return names_.size();
}

// Enter on a row: a horse on file is handed back to be shown, and a name not on file is replaced
// in the list by the nearest one. A second Enter can then show that horse, if the new row is on
// file.
FieldAction FieldWindowLogic::RowEnter() {
    const int rows = static_cast<int>(field_.rows().size());
    if (!made_ || selected_ < 0 || selected_ >= rows) {
        return {};
    }
    const FieldRow& row = field_.rows()[static_cast<std::size_t>(selected_)];
    if (row.onFile) {
        return {FieldAction::Kind::kShowHorse, row.shown.horseName};
    }
    if (replay_) {
        return {};  // a runner no chain reaches: no horse, no name near it
    }
    if (row.nearest.empty()) {
        note_ = "No name on file is near " + row.typed + ".";
        Show();
        return {};
    }
    const std::size_t index = NameIndexOf(static_cast<std::size_t>(selected_));
    if (index < names_.size()) {
        // Copied into the list before ListChanged, which rebuilds the rows that `row` refers to.
        names_[index] = row.nearest;
        note_.clear();
        ListChanged();
    }
    return {};
}

// Stops at the first and last rows without going round. With nothing chosen, any step chooses the
// first row, so a step of 0 gives the table a chosen row when the keyboard moves to it and leaves
// an earlier choice alone.
void FieldWindowLogic::MoveRow(int by) {
    const int rows = made_ ? static_cast<int>(field_.rows().size()) : 0;
    if (rows == 0) {
        return;
    }
    selected_ = selected_ < 0 ? 0 : std::clamp(selected_ + by, 0, rows - 1);
    Show();
}

// Carries out one command; an empty FieldAction means that the caller has nothing more to do.
// `inBox` tells whether the name box or the table has the keyboard, which changes what Enter,
// Escape and the arrows do.
FieldAction FieldWindowLogic::Key(Command command, bool inBox) {
    using Kind = FieldAction::Kind;
    switch (command) {
        case Command::kRun:
            if (inBox) {
                const std::string name = suggestion_ >= 0
                                             ? suggestions_[static_cast<std::size_t>(suggestion_)]
                                             : NameBoxText(box_);
                // An empty or blank box falls through to RowEnter, so that Enter there acts on the
                // chosen row.
                if (!name.empty() && name.find_first_not_of(' ') != std::string::npos) {
                    CloseSuggestions();
                    SetBox({});
                    AddNames(ReadNameList(name).names, 0);
                    return {};
                }
            }
            return RowEnter();
        case Command::kClose:
            // The first close takes away the suggestions; the next one closes the window.
            if (inBox && !suggestions_.empty()) {
                CloseSuggestions();
                return {};
            }
            return {Kind::kClose, {}};
        case Command::kUp:
        case Command::kDown: {
            const bool down = command == Command::kDown;
            if (inBox && !suggestions_.empty()) {
                const int last = static_cast<int>(suggestions_.size()) - 1;
                // Moves between -1 and the last suggestion; -1, above the first, goes back to the
                // typed text.
                suggestion_ =
                    down ? std::min(suggestion_ + 1, last) : std::max(suggestion_ - 1, -1);
                if (view_ != nullptr) {
                    view_->ShowSuggestions(suggestions_, suggestion_);
                }
                return {};
            }
            if (inBox) {
                if (down && view_ != nullptr) {
                    view_->FocusTable();
                    MoveRow(0);
                }
                return {};
            }
            MoveRow(down ? 1 : -1);
            return {};
        }
        case Command::kSwitch:
            if (view_ != nullptr) {
                if (inBox) {
                    CloseSuggestions();
                    view_->FocusTable();
                    MoveRow(0);
                } else {
                    view_->FocusBox();
                }
            }
            return {};
        case Command::kRemove:
            if (replay_ && made_ && selected_ >= 0 &&
                selected_ < static_cast<int>(field_.rows().size())) {
                const auto row = static_cast<std::size_t>(selected_);
                // The place is noted before the row goes, so that the next Remake, for a sort or a
                // new map, leaves the runner out again. The kept list of names is not touched.
                dropped_.push_back(field_.rows()[row].Cell(FieldColumn::kRaceFinish).text);
                field_.Remove(row);
                const int rows = static_cast<int>(field_.rows().size());
                // The row below moves up into the choice; after the last of 5 rows (index 4) is
                // removed, index 3 is chosen.
                selected_ = rows == 0 ? -1 : std::min(selected_, rows - 1);
                note_.clear();
                Show();
            } else if (made_ && selected_ >= 0 &&
                       selected_ < static_cast<int>(field_.rows().size())) {
                // Here the name itself leaves the list and the file. ListChanged rebuilds the
                // table, and Remake brings the choice back into range.
                const std::size_t index = NameIndexOf(static_cast<std::size_t>(selected_));
                if (index < names_.size()) {
                    names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(index));
                }
                note_.clear();
                ListChanged();
            }
            return {};
        case Command::kSortPrevious:
        case Command::kSortNext: {
            const int last = static_cast<int>(field_.columns()) - 1;
            // With no sort yet this is -1, and both keys then give column 0.
            const int now = sort_ ? static_cast<int>(*sort_) : -1;
            const int next =
                command == Command::kSortNext ? std::min(now + 1, last) : std::max(now - 1, 0);
            const auto column = static_cast<FieldColumn>(next);
            // At the first or last column the key changes nothing, so a direction the user turned
            // round is kept.
            if (!sort_ || column != *sort_) {
                SortBy(column, SortsHighFirst(column));
            }
            Show();
            return {};
        }
        case Command::kPaste:
            if (view_ != nullptr) {
                AddList(view_->ClipboardText());
            }
            return {};
        case Command::kOpen:
            return {Kind::kOpenFile, {}};
        default:
            return {TextWindowCommand(command), {}};
    }
}

// Takes the lines from `field_` again, so that the sort line and the notes shown in the window
// stay out of the text.
std::string FieldWindowLogic::TableText() const {
    return !HasRows() || !made_ ? std::string() : LinesText(field_.TableLines());
}

std::string FieldWindowLogic::Text() const {
    return TableText() + (made_ ? field_.Blocks() : std::string());
}

std::string FieldWindowLogic::Csv() const {
    return made_ ? field_.Csv() : std::string();
}

// Cuts a table wider than the page into bands of whole columns, one under the other with an empty
// line between, each starting with the name column so that its rows can be told apart.
std::string FieldWindowLogic::PrintText() const {
    if (!made_ || field_.rows().empty()) {
        return {};
    }
    const std::vector<std::string> lines = field_.TableLines();
    const auto widths = field_.ColumnWidths();
    const std::size_t columns = field_.columns();
    std::array<std::size_t, kReplayColumns> starts{};
    for (std::size_t c = 1; c < columns; ++c) {
        // Two blanks part the columns: widths 30, 10 and 8 start at 0, 32 and 44.
        starts.at(c) = starts.at(c - 1) + widths.at(c - 1) + 2;
    }
    const std::size_t nameWidth = std::min(widths.at(0), kBandNameWidth);
    const auto room = static_cast<std::size_t>(kPrintColumns);
    std::string text;
    std::size_t first = 1;
    while (first < columns) {
        // As many columns after the name as the line holds; one at least.
        std::size_t end = first + 1;
        // The band's width is the name column, two blanks and the columns from `first` on. With
        // the widths 30, 10 and 8, both columns after the name need 44 + 8 - 32 + 2 + 30 = 52
        // characters.
        while (end < columns &&
               starts.at(end) + widths.at(end) - starts.at(first) + 2 + nameWidth <= room) {
            ++end;
        }
        if (first > 1) {
            text += "\r\n";
        }
        const std::size_t from = starts.at(first);
        const std::size_t to = starts.at(end - 1) + widths.at(end - 1);
        for (const std::string& line : lines) {
            // A line that ends before this band gives an empty part; without the test substr could
            // be asked to start beyond the end, which throws.
            const std::string part =
                from < line.size() ? line.substr(from, std::min(line.size(), to) - from) : "";
            text += WithoutTrailingBlanks(
                        Padded(line.substr(0, std::min(line.size(), nameWidth)), nameWidth) + "  " +
                        part) +
                    "\r\n";
        }
        // `end` is at least `first` + 1, so the loop moves on even when a single column is wider
        // than the page.
        first = end;
    }
    // The blocks begin on a page of their own.
    return text + "\f\r\n" + field_.Blocks();
}

}  // namespace stalvo::viewer
