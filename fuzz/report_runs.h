// Report runs as the viewer makes them, for the fuzzers that compare `check` with the viewer.
#pragma once

#include <string>
#include <vector>

#include "common/day_number.h"
#include "data/data_set.h"
#include "viewer/run/run_report.h"

namespace stalvo::fuzz {

// Up to `max` decoded 24-character names of HORSE.IDX records 1, 2, … (whatever the counts).
std::vector<std::string> IndexNames(const std::string& horseIndexBytes, std::size_t max);

struct RunsOutcome {
    int reports = 0;      // runs that ended with a report file
    std::string ioError;  // the message of the first input/output error, empty when none
    std::string where;    // what was being done then
};

// Opens the pairs of `dataFolder` in `set` and runs the report for each name into `target`,
// the picker closing on its middle line up to three times per run before the user gives up on
// that run.
RunsOutcome OpenAndRun(DataSet& set, const std::string& dataFolder,
                       const std::vector<std::string>& names, const CalendarDate& today,
                       ReportTarget& target);

}  // namespace stalvo::fuzz
