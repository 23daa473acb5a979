// Checks a data set installed from outside and lists every fault the viewer would trip over,
// each with its file and record.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/cli/progress.h"
#include "tools/datatool/raw_set.h"

namespace stalvo::datatool {

struct Fault {
    std::string file;
    std::int64_t record = -1;  // −1: the file as a whole
    std::string message;
};

// Every fault of the set, in the order files are checked: CHART.MAP, CHART.IDX (through the
// map), HORSE.IDX, HORSE.MAP, trainer, jockey. Never throws for any content of the files.
std::vector<Fault> CheckDataSet(const RawDataSet& set);

// "CHART.MAP record 12: …" or "HORSE.MAP: …".
std::string FaultText(const Fault& fault);

// Loads and checks `dir`, writes the faults and a summary line to `out`, and gives the exit code
// of `stalvo-data check`: 0 clean, 1 faults found, 2 the folder or a file cannot be read.
int RunCheck(const std::string& dir, std::ostream& out, std::ostream& err);
// The same, showing its progress; throws cli::Interrupted when interrupted.
int RunCheck(const std::string& dir, std::ostream& out, std::ostream& err, cli::Progress& progress);

}  // namespace stalvo::datatool
