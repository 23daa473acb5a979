// The field: the horses of one race side by side. A list of at most 24 names, one row a horse
// (its block's facts and its people's records), the rows sortable by any column, the table as
// text and as CSV, and every horse's block. Made without a toolkit, so that a window and
// stalvo-report share it: a window keeps a Field and draws its rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/day_number.h"
#include "data/data_set.h"
#include "data/race_map.h"
#include "viewer/lines/chart_text.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {

inline constexpr std::size_t kFieldMostNames = 24;

// The names of a list as the name box holds them (its 8-bit bytes, upper case), in order.
struct NameList {
    std::vector<std::string> names;
    std::size_t refused = 0;  // the names past the 24th, left out
};

// One name a line (LF, CR LF or CR); blank lines and the spaces around a name ignored; each
// name through the name box's rules (NameBoxText). The text is UTF-8 when it is valid UTF-8 (a
// byte order mark is skipped), Windows-1252 otherwise.
NameList ReadNameList(std::string_view bytes);

// The line that says how many names were left out ("1 name past the 24th was left out."), or
// an empty text when none was.
std::string RefusedLine(std::size_t refused);

enum class FieldColumn : std::uint8_t {
    kName,
    kDays,  // days from its last start to the field's day
    kDate,  // its last start's date
    kTrack,
    kDistance,  // furlongs, as the block writes them
    kCourse,    // the block's surface mark
    kClass,     // the block's class code
    kFinish,    // where it finished in its last start
    kLastFigure,
    kBestFigure,     // of its last three figures
    kAverageFigure,  // of its last three figures, to a tenth
    kPar,            // the figure par, as the block computes it
    kStarts,         // in the data set (before the day, for a field as of a day)
    kWins,
    kSeconds,
    kThirds,
    kTrainer,  // its present trainer
    kTrainerWinPercent,
    kJockey,  // its last start's jockey
    kJockeyWinPercent,
    kLayoff,         // the layoff lines under the block's first line: 1 to 3
    kTrainerChange,  // "T" when the block's first start comes under a trainer line
    kRaceFinish,     // a replayed race's field only: where it finished in that race
};
// The columns of every field; a replayed race's has kRaceFinish too, last.
inline constexpr std::size_t kFieldColumns = 22;
inline constexpr std::size_t kReplayColumns = kFieldColumns + 1;

// The column's head in the table and the CSV.
std::string_view FieldColumnHead(FieldColumn column);
// Whether the column holds words (a name, a track, a class code, ...) rather than a number,
// a date or a finishing place.
bool IsTextColumn(FieldColumn column);

// "-": the text of a value that is missing.
inline constexpr std::string_view kMissing = "-";

struct FieldCell {
    std::string text;               // the table's text, code page 437; kMissing when missing
    std::optional<double> number;   // what a numeric column sorts by; none: text or missing
    std::optional<DayNumber> date;  // the date column's day, for the CSV's ISO form
};

struct FieldRow {
    std::string typed;    // the name as given
    bool onFile = false;  // false: the name is not on file, and `nearest` is offered
    std::string nearest;  // the nearest name on file; empty with none
    ShownRaces shown;     // the horse's block's race table
    std::string block;    // the block as the report file holds it
    std::array<FieldCell, kReplayColumns> cells;  // kRaceFinish missing but in a replay

    const FieldCell& Cell(FieldColumn column) const {
        return cells.at(static_cast<std::size_t>(column));
    }
};

// How a field is made: for `day`, or as the horses stood on the morning of `day` (their starts
// before it only; `map` must then hold the counts for `day`, which end the day before).
struct FieldDay {
    CalendarDate day;
    bool asOf = false;
};

// The row of one name. A failed read throws IoError.
FieldRow MakeFieldRow(DataSet& data, const RaceMap& map, const std::string& name,
                      const FieldDay& day);

// Which race a replayed field is: "ELP RACE 2" (its track and number), its day.
struct ReplayedRace {
    std::string race;
    DayNumber day = 0;
};
// The race of a chart key (the first bytes of a race record or of a race table's slot).
ReplayedRace ReplayedRaceOf(Bytes key);
// "ELP RACE 2 ON 2018-03-03, AS IT STOOD THAT MORNING".
std::string ReplayTitle(const ReplayedRace& race);

class Field {
  public:
    // The rows of `names`, in their order. A failed read throws IoError.
    void Make(DataSet& data, const RaceMap& map, const std::vector<std::string>& names,
              const FieldDay& day);
    // The field of a race of the charts as it stood on the morning of its day: one row a
    // runner in the chart's order, each made as of that day (its starts before it only), its
    // people's win % over the 365 days that end the day before, and where it finished in that
    // race (kRaceFinish). A runner no chain reaches keeps its row, "(not on file)". A race the
    // charts no longer hold gives no rows. A failed read throws IoError.
    void Replay(DataSet& data, const RaceMap& map, const ChartFacts& race);

    // The race replayed, none for a field of names.
    const std::optional<ReplayedRace>& replayed() const { return replayed_; }
    // kFieldColumns, or kReplayColumns for a replayed race.
    std::size_t columns() const { return replayed_ ? kReplayColumns : kFieldColumns; }

    const std::vector<FieldRow>& rows() const { return rows_; }
    // A stable sort: numbers by value, texts by their bytes; missing values last either way.
    void SortBy(FieldColumn column, bool descending = false);
    void Remove(std::size_t row);

    // The table: a head line, then one line a row (code page 437, no line ends); numbers to the
    // right of their columns, texts to the left.
    std::vector<std::string> TableLines() const;
    // Each shown column's width in TableLines (its head or its widest cell; 0 past columns()); the
    // columns stand two blanks apart.
    std::array<std::size_t, kReplayColumns> ColumnWidths() const;
    // RFC 4180: a head row, then one record a row, each ended by CR LF; UTF-8; dates ISO
    // (YYYY-MM-DD); a field holding a comma, a quote, a CR or an LF is quoted, its quotes doubled.
    std::string Csv() const;
    // Every row's block, in the rows' order, as the report file holds each.
    std::string Blocks() const;

  private:
    std::vector<FieldRow> rows_;
    std::optional<ReplayedRace> replayed_;
};

// A CSV field as RFC 4180 writes it.
std::string CsvField(std::string_view text);

}  // namespace stalvo::viewer
