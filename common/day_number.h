// Day numbers: unsigned 16-bit day counts, day 0 = Wednesday 28 November 1973.
#pragma once

#include <cstdint>

namespace stalvo {

using DayNumber = std::uint16_t;

struct CalendarDate {
    std::uint16_t year = 0;
    std::uint16_t month = 0;  // 1 to 12
    std::uint16_t day = 0;    // 1 to 31

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Defined for all 65,536 day numbers (Gregorian calendar throughout).
CalendarDate DayNumberToDate(DayNumber day);

// No range check: a date outside 28 Nov 1973 … 3 May 2153 gives its count modulo 65,536.
DayNumber DateToDayNumber(std::uint16_t year, std::uint16_t month, std::uint16_t dayOfMonth);
inline DayNumber DateToDayNumber(const CalendarDate& date) {
    return DateToDayNumber(date.year, date.month, date.day);
}

// Today's day number from the local calendar date: whole days since 30 December 1899 minus
// 26,996, kept to 16 bits. The caller reads the clock, so tests can fix "today".
DayNumber TodayDayNumber(const CalendarDate& localDate);

// The local calendar date of the system clock now.
CalendarDate LocalDateNow();

}  // namespace stalvo
