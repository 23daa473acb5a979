/*
 * Rebuilds the lines from the shown races, unless Waiting holds that back.
 */
#include "viewer/records_window_logic.h"

namespace stalvo::viewer {

void RecordsWindowLogic::Render(bool) {
    if (!Waiting(shown().horseName.empty(), kNoHorseShown)) {
        lines_ = RecordsLines(data(), *map(), shown());
    }
}

}  // namespace stalvo::viewer
