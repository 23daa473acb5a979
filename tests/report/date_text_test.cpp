/*
 * Checks the long, short and ISO texts of day numbers, which count from 0 at 28 November 1973. A
 * table fixes known days, and a sweep over 0 to 65535 holds the short text to the long one. The
 * last tests walk the weekdays and the months.
 */
#include "report/date_text.h"

#include <gtest/gtest.h>

namespace stalvo {
namespace {

TEST(DateText, TableOfDays) {
    // 28 February 2100 (46113) is followed by 1 March, as 2100 is no leap year; 2000 is one.
    const struct {
        DayNumber day;
        const char* longText;
        const char* shortText;
        const char* isoText;
    } cases[] = {
        {0, "Wed 28-Nov-1973", "28Nov73", "1973-11-28"},
        {1, "Thu 29-Nov-1973", "29Nov73", "1973-11-29"},
        {33, "Mon 31-Dec-1973", "31Dec73", "1973-12-31"},
        {34, "Tue 01-Jan-1974", "01Jan74", "1974-01-01"},
        {9589, "Tue 29-Feb-2000", "29Feb00", "2000-02-29"},
        {16105, "Mon 01-Jan-2018", "01Jan18", "2018-01-01"},
        {46113, "Sun 28-Feb-2100", "28Feb00", "2100-02-28"},
        {46114, "Mon 01-Mar-2100", "01Mar00", "2100-03-01"},
        {65535, "Thu 03-May-2153", "03May53", "2153-05-03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LongDateText(c.day), c.longText) << c.day;
        EXPECT_EQ(ShortDateText(c.day), c.shortText) << c.day;
        EXPECT_EQ(IsoDateText(c.day), c.isoText) << c.day;
    }
}

TEST(DateText, EveryDayHasFixedWidthTexts) {
    for (unsigned day = 0; day <= 0xFFFF; ++day) {
        const std::string longText = LongDateText(static_cast<DayNumber>(day));
        // The length comes first, as the indexing and substr below rely on 15 characters.
        ASSERT_EQ(longText.size(), 15u) << day;
        ASSERT_EQ(longText[3], ' ') << day;
        ASSERT_EQ(longText[6], '-') << day;
        ASSERT_EQ(longText[10], '-') << day;
        // Day, month and the year's last two digits: "Wed 28-Nov-1973" gives "28Nov73".
        ASSERT_EQ(ShortDateText(static_cast<DayNumber>(day)),
                  longText.substr(4, 2) + longText.substr(7, 3) + longText.substr(13, 2))
            << day;
    }
}

TEST(DateText, WeekdaysRunInOrder) {
    const char* names[] = {"Wed", "Thu", "Fri", "Sat", "Sun", "Mon", "Tue"};
    // Two weeks take the order past its wrap: day 7 is "Wed" again.
    for (unsigned day = 0; day < 14; ++day) {
        EXPECT_EQ(LongDateText(static_cast<DayNumber>(day)).substr(0, 3), names[day % 7]);
    }
    // 1 January 2018 was a Monday, 4 July 1976 a Sunday.
    EXPECT_EQ(LongDateText(DateToDayNumber(1976, 7, 4)).substr(0, 3), "Sun");
}

TEST(DateText, EveryMonthName) {
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::uint16_t month = 1; month <= 12; ++month) {
        // The 9th also shows that a one-digit day gets a leading zero.
        EXPECT_EQ(ShortDateText(DateToDayNumber(2019, month, 9)),
                  std::string("09") + names[month - 1] + "19");
    }
}

}  // namespace
}  // namespace stalvo
