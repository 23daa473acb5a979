// One report run: one typed name in, the report file out.
#pragma once

#include <string>

#include "common/day_number.h"
#include "data/data_set.h"
#include "viewer/run/picker.h"

namespace stalvo {

// Fills `data` with the 31 HORSE.IDX names around |result|; positions outside records
// 1 … last read as 24 blanks. Sets PickerOffset to 0.
void ListNeighbours(Horses& horses, std::int32_t result, NeighbourData& data);

// Rewrites the report file at `reportPath` for `name`: the first chart date read afresh,
// today from `today`, the file created empty, the lookup loop (through `picker` while the name
// is not found), the block. The file is closed on every way out; IoError reaches the caller.
void RunReport(DataSet& data, const std::string& name, const CalendarDate& today,
               const std::string& reportPath, Picker& picker, NeighbourData& neighbours);

}  // namespace stalvo
