/*
 * Pairs the eight file slots of a raw data set with the fuzz input's files by name and copies over
 * the bytes the input holds.
 */
#include "fuzz/raw_input.h"

#include <string_view>

namespace stalvo::fuzz {

datatool::RawDataSet RawSetFrom(const DataSetInput& input) {
    datatool::RawDataSet set;
    const auto& names = DataFileNames();
    for (datatool::RawFile* file :
         {&set.chartIdx, &set.chartMap, &set.horseIdx, &set.horseMap, &set.jockeyIdx,
          &set.jockeyMap, &set.trainerIdx, &set.trainerMap}) {
        for (std::size_t i = 0; i < kDataFileCount; ++i) {
            // Slots match by name, so the two lists may differ in order.
            if (file->name == names[i] && input.files[i]) {
                file->present = true;
                file->bytes.assign(input.files[i]->begin(), input.files[i]->end());
            }
        }
    }
    return set;
}

}  // namespace stalvo::fuzz
