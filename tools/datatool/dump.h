// Reads a data set back into its source, and writes it as readable text.
//
// Entry records do not say which horse ran: the horses are found by following each horse's
// chain from its latest start key. An entry that no chain reaches is given to the first horse
// in HORSE.IDX order that is not already in that race. Wherever a stored previous or latest
// key differs from what the writer would compute, the source carries it as an override, so that
// building the source again gives the same files.
#pragma once

#include <ostream>
#include <string>

#include "tools/datatool/raw_set.h"
#include "tools/datatool/source.h"

namespace stalvo::datatool {

// Throws UnreadableError when the files cannot be taken apart into races (a missing file, a
// race running past the end of CHART.IDX); `stalvo-data check` names such faults.
Source ReadSource(const RawDataSet& set);

// The data set as text: counts, horses, races with their entries, jockeys and trainers.
void WriteDumpText(const RawDataSet& set, const Source& source, std::ostream& out);

}  // namespace stalvo::datatool
