#include "common/day_number.h"

#include <ctime>

#include "common/platform/platform.h"

namespace stalvo {

CalendarDate DayNumberToDate(DayNumber day) {
    // The integer calendar conversion of ACM Algorithm 199, on which 1 March of year 0 is day 1.
    const std::uint32_t j = static_cast<std::uint32_t>(day) + 720896u;
    std::uint32_t t = 4 * j - 1;
    const std::uint32_t c = t / 146097;
    std::uint32_t r = (t % 146097) / 4;
    t = 4 * r + 3;
    std::uint32_t year = 100 * c + t / 1461;
    r = ((t % 1461) + 4) / 4;
    t = 5 * r - 3;
    std::uint32_t month = t / 153;
    const std::uint32_t dayOfMonth = ((t % 153) + 5) / 5;
    if (month < 10) {
        month += 3;
    } else {
        month -= 9;
        year += 1;
    }
    return CalendarDate{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(dayOfMonth)};
}

DayNumber DateToDayNumber(std::uint16_t year, std::uint16_t month, std::uint16_t dayOfMonth) {
    // Signed arithmetic: year 0 with a month of January or February makes y = -1, and a
    // truncating division there still gives a defined count modulo 65,536.
    std::int64_t m = 0;
    std::int64_t y = 0;
    if (month > 2) {
        m = static_cast<std::int64_t>(month) - 3;
        y = year;
    } else {
        m = static_cast<std::int64_t>(month) + 9;
        y = static_cast<std::int64_t>(year) - 1;
    }
    const std::int64_t c = y / 100;
    const std::int64_t a = y % 100;
    const std::int64_t j = (146097 * c) / 4 + (1461 * a) / 4 + (153 * m + 2) / 5 + dayOfMonth;
    return static_cast<DayNumber>(static_cast<std::uint64_t>(j) & 0xFFFFu);
}

DayNumber TodayDayNumber(const CalendarDate& localDate) {
    // Counting from 30 December 1899 and taking off 26,996 lands on the same 16-bit scale as the
    // calendar conversion (both differ from the raw count by a multiple of 65,536).
    return DateToDayNumber(localDate);
}

CalendarDate LocalDateNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::LocalTimeOf(now);
    return CalendarDate{static_cast<std::uint16_t>(local.tm_year + 1900),
                        static_cast<std::uint16_t>(local.tm_mon + 1),
                        static_cast<std::uint16_t>(local.tm_mday)};
}

}  // namespace stalvo
