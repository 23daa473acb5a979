// The date texts of the report.
#pragma once

#include <string>

#include "common/day_number.h"

namespace stalvo {

// 15 characters: "Wed 28-Nov-1973".
std::string LongDateText(DayNumber day);

// 7 characters: "28Nov73".
std::string ShortDateText(DayNumber day);

// 10 characters: "1973-11-28", for scripts (JSON, CSV).
std::string IsoDateText(DayNumber day);

}  // namespace stalvo
