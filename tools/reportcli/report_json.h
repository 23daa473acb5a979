// The JSON form of a report run for scripts: the block, and on request the chart of one of its
// starts and the records, as one object (the schema is in docs/tools.md). Names are decoded
// from the files' code page 437 to UTF-8, days are ISO dates, numbers are numbers, and a
// person who is not on file is null.
#pragma once

#include <optional>
#include <string>

#include "common/day_number.h"
#include "data/data_set.h"
#include "data/race_map.h"
#include "viewer/lines/field.h"
#include "viewer/run/run_report.h"

namespace stalvo::reportcli {

// The schema's name and version, the object's first two members. A change that takes a member
// away or changes its meaning makes a new version; a new member does not.
inline constexpr std::string_view kJsonFormat = "stalvo-report";
inline constexpr int kJsonVersion = 1;

struct JsonRequest {
    CalendarDate today;
    // The start of the block whose chart is asked for (1: the newest), or none; it must be one
    // the block shows.
    std::optional<int> chartStart;
    bool records = false;
    // The horse as it stood on the morning of today (--as-of).
    bool asOf = false;
};

// The object, on one line without a line end. `map` is needed (non-null) for the chart and the
// records. A failed read throws IoError.
std::string ReportJson(DataSet& data, const ShownRaces& shown, const RaceMap* map,
                       const JsonRequest& request);

// The object of one horse of a field: the members above for its block, then `name` (as given),
// `onFile`, `nearest` and `row` (the table's columns as JSON values). A failed read throws
// IoError.
std::string FieldRowJson(DataSet& data, const viewer::FieldRow& row, const JsonRequest& request);

}  // namespace stalvo::reportcli
