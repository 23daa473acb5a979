#include <cstdlib>

#include "data/horses.h"
#include "data/names.h"
#include "viewer/run/run_report.h"

namespace stalvo {

namespace {}  // namespace

void ListNeighbours(Horses& horses, std::int32_t result, NeighbourData& data) {
    const std::int64_t centre = std::llabs(static_cast<std::int64_t>(result));
    // Record 0 is the header; a record at or past the end does not exist. Both read as blank
    // lines, so that the picker always has 31 names.
    const std::int64_t records = horses.indexFile().RecordCount();
    HorseRecord record{};
    for (int d = -15; d <= 15; ++d) {
        const std::int64_t position = centre + d;
        std::string& name = data.NeighbourNames.at(static_cast<std::size_t>(d + 15));
        if (position < 1 || position >= records) {
            name.assign(kHorseNameLength, ' ');
            continue;
        }
        horses.ReadHorseRecord(position, record);
        name = UnpackName(Bytes(record).first(kHorsePackedNameBytes),
                          static_cast<int>(kHorseNameLength));
    }
    data.PickerOffset = 0;
}

}  // namespace stalvo
