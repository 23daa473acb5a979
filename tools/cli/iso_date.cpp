/*
 * Checks a date in two stages, first its shape and then its calendar values, and returns either
 * the date or a message saying which stage failed.
 */
#include "tools/cli/iso_date.h"

namespace stalvo::cli {

namespace {

bool IsLeapYear(unsigned year) {
    // 2000 is a leap year and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be from 1 to 12, because month - 1 indexes the table.
unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number of `text`, all of whose characters are digits.
unsigned Digits(std::string_view text) {
    unsigned value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

}  // namespace

IsoDate ParseIsoDate(std::string_view text) {
    // The length is tested first, so the fixed positions below are within the text.
    bool shape = text.size() == 10 && text[4] == '-' && text[7] == '-';
    for (std::size_t i = 0; shape && i < text.size(); ++i) {
        shape = i == 4 || i == 7 || (text[i] >= '0' && text[i] <= '9');
    }
    if (!shape) {
        return {std::nullopt, "\"" + std::string(text) + "\" is not a date of the form YYYY-MM-DD"};
    }
    const unsigned year = Digits(text.substr(0, 4));
    const unsigned month = Digits(text.substr(5, 2));
    const unsigned day = Digits(text.substr(8, 2));
    // The order matters: the month's range is settled before DaysInMonth uses it. For 2018-02-30,
    // the day 30 exceeds 28.
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return {std::nullopt, std::string(text) + " is not a date"};
    }
    return {CalendarDate{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                         static_cast<std::uint16_t>(day)},
            ""};
}

}  // namespace stalvo::cli
