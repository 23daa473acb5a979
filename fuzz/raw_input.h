// A data-set input (fuzz_input.h) as the data tool's whole-file view of a set, without a disk.
#pragma once

#include "fuzz/fuzz_input.h"
#include "tools/datatool/raw_set.h"

namespace stalvo::fuzz {

// The present files of `input` under their names; an absent one is left not present.
datatool::RawDataSet RawSetFrom(const DataSetInput& input);

}  // namespace stalvo::fuzz
