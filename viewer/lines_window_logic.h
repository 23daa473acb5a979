// What the chart window (F3) and the records window (F4) share: the shown block and the runner
// map their lines are made from, the line that stands in for them until the map exists, the
// window's text, and the keys of the key table both take (Escape, Ctrl+C, Ctrl+S, Ctrl+P, F3,
// F4). Each window's own lines and keys are its subclass's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"
#include "data/race_map.h"
#include "viewer/keys.h"
#include "viewer/lines/lines_text.h"
#include "viewer/run/run_report.h"
#include "viewer/view.h"

namespace stalvo::viewer {

// What the caller does after a key in a window of text (the chart, the records, the field).
struct WindowAction {
    enum class Kind {
        kNone,
        kClose,
        kShowHorse,
        kCopy,
        kSave,
        kPrint,
        kOpenChart,
        kOpenRecords,
        kOpenFile,  // the field's Ctrl+O: the caller asks for a file of names
    };
    Kind kind = Kind::kNone;
    std::string horseName;  // kShowHorse
};

// What Escape, Ctrl+C, Ctrl+S and Ctrl+P ask of every window of text (kClose, kCopy, kSave,
// kPrint); kNone for any other command.
WindowAction::Kind TextWindowCommand(Command command);

// Puts `note` under `lines`, a blank line between.
void AddNote(std::vector<std::string>& lines, std::string_view note);

// The progress of a map whose making ended in an error.
inline constexpr double kMapFailed = -1;

// The line that says how far the runner map is, or (kMapFailed) that it could not be made.
std::string MapProgressLine(double fraction);

class LinesWindowLogic {
  public:
    explicit LinesWindowLogic(DataSet& data) : data_(data) {}
    virtual ~LinesWindowLogic() = default;
    LinesWindowLogic(const LinesWindowLogic&) = delete;
    LinesWindowLogic& operator=(const LinesWindowLogic&) = delete;

    // The window the lines go to (null: none); it is given them whenever they change.
    void SetView(LinesView* view) { view_ = view; }
    // Opens on `shown`. `map` is null while it is being made; `progress` then says how far it is.
    // A failed read throws IoError (so do the two below).
    void Open(const ShownRaces& shown, const RaceMap* map, double progress);
    // The map was made, or is further on.
    void MapProgress(const RaceMap* map, double progress);
    // A command of the key table in this window.
    WindowAction Key(Command command);
    // A mouse button went down over line `line` of the window (-1: below the last): the lines
    // the mouse may choose are the window's own (the chart's runners); a press elsewhere, and
    // any in a window without such lines, changes nothing. The list never selects a line of
    // its own accord.
    void LinePressed(int line) { OwnLinePress(line); }

    // The window's text: its lines, each ended by CR LF.
    std::string text() const;
    const std::vector<std::string>& lines() const { return lines_; }
    const ShownRaces& shown() const { return shown_; }

  protected:
    // Makes lines_ and marked_ anew; `arrived` when the map has just come or the window opened.
    virtual void Render(bool arrived) = 0;
    // The window's own commands; the shared ones are taken before.
    virtual WindowAction OwnKey(Command command) = 0;
    // Called by Open before the first Render.
    virtual void Opened() {}
    virtual void OwnLinePress(int) {}

    // With nothing to show (`empty`, said by `emptyLine`) or no map yet, the one line that says
    // so, none marked: true then.
    bool Waiting(bool empty, std::string_view emptyLine);
    // Gives the view the lines, and under them the note, if any.
    void Show();
    // A line shown under the window's lines until they are made again; never in its text.
    void SetNote(std::string note) { note_ = std::move(note); }

    DataSet& data() { return data_; }
    const RaceMap* map() const { return map_; }

    std::vector<std::string> lines_;
    int marked_ = -1;

  private:
    DataSet& data_;
    LinesView* view_ = nullptr;
    ShownRaces shown_;
    const RaceMap* map_ = nullptr;
    double progress_ = 0;
    std::string note_;
};

}  // namespace stalvo::viewer
