// Dates as the tools take them: "YYYY-MM-DD" of a real calendar day.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/day_number.h"

namespace stalvo::cli {

struct IsoDate {
    std::optional<CalendarDate> date;
    // Why there is none: "\"2018-6-30\" is not a date of the form YYYY-MM-DD" or
    // "2018-02-30 is not a date".
    std::string fault;
};

IsoDate ParseIsoDate(std::string_view text);

}  // namespace stalvo::cli
