#include "report/date_text.h"

#include <string_view>

namespace stalvo {

namespace {

constexpr std::string_view kWeekdays = "Wed Thu Fri Sat Sun Mon Tue ";
constexpr std::string_view kMonths = "Jan-Feb-Mar-Apr-May-Jun-Jul-Aug-Sep-Oct-Nov-Dec-";

}  // namespace

std::string LongDateText(DayNumber day) {
    const CalendarDate date = DayNumberToDate(day);
    // Day 0 is a Wednesday, the first weekday of the list.
    std::string text(kWeekdays.substr(4u * (day % 7u), 4));
    text += std::to_string(date.day + 100).substr(1);
    text += '-';
    // Every day number converts to a month from 1 to 12.
    text += kMonths.substr(4u * (date.month - 1u), 4);
    text += std::to_string(date.year);
    return text;
}

std::string ShortDateText(DayNumber day) {
    const std::string text = LongDateText(day);
    return text.substr(4, 2) + text.substr(7, 3) + text.substr(13, 2);
}

std::string IsoDateText(DayNumber day) {
    const CalendarDate date = DayNumberToDate(day);
    const std::string month = std::to_string(date.month + 100).substr(1);
    return std::to_string(date.year) + '-' + month + '-' + std::to_string(date.day + 100).substr(1);
}

}  // namespace stalvo
