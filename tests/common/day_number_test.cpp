/*
 * Checks the conversion between 16-bit day numbers and calendar dates against a second calendar,
 * the one in std::chrono. CivilDate turns a chrono day into a CalendarDate and kDayZero ties
 * number 0 to 28 November 1973, so most expected values are worked out apart from the code under
 * test. The last test changes TZ for the whole process and has to put it back before it returns.
 */
#include "common/day_number.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace stalvo {
namespace {

using namespace std::chrono;

// An independent calendar: the standard library's civil days.
CalendarDate CivilDate(sys_days days) {
    const year_month_day date(days);
    return CalendarDate{static_cast<std::uint16_t>(static_cast<int>(date.year())),
                        static_cast<std::uint16_t>(static_cast<unsigned>(date.month())),
                        static_cast<std::uint16_t>(static_cast<unsigned>(date.day()))};
}

constexpr sys_days kDayZero = sys_days(1973y / November / 28);

// The rows sit where a calendar rule can slip: 33 and 34 straddle the new year, 9589 is the leap
// day of 2000, and 46113 to 46114 goes from 28 February straight to 1 March because 2100 is no
// leap year.
TEST(DayNumber, TableOfDates) {
    const struct {
        DayNumber day;
        CalendarDate date;
    } cases[] = {
        {0, {1973, 11, 28}},    {1, {1973, 11, 29}},   {33, {1973, 12, 31}},
        {34, {1974, 1, 1}},     {9589, {2000, 2, 29}}, {16105, {2018, 1, 1}},
        {46113, {2100, 2, 28}}, {46114, {2100, 3, 1}}, {65535, {2153, 5, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumberToDate(c.day), c.date) << c.day;
        EXPECT_EQ(DateToDayNumber(c.date), c.day) << c.day;
    }
}

TEST(DayNumber, EveryDayRoundTripsAndMatchesTheCivilCalendar) {
    // The counter is wider than 16 bits: a 16-bit one would go from 65535 back to 0 and the loop
    // would never end.
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        const auto day = static_cast<DayNumber>(n);
        const CalendarDate date = DayNumberToDate(day);
        ASSERT_EQ(date, CivilDate(kDayZero + days(n))) << n;
        ASSERT_EQ(DateToDayNumber(date), day) << n;
    }
}

TEST(DayNumber, WeekdayIsTheRemainderModSeven) {
    // Remainder 0 is a Wednesday.
    for (unsigned n = 0; n <= 0xFFFF; n += 97) {
        const weekday w{kDayZero + days(n)};
        // Adding 7 keeps the unsigned difference from passing below zero: a Sunday gives 0 + 7 - 3
        // = 4. The step of 97 leaves 6 modulo 7, so the samples still reach every weekday.
        ASSERT_EQ((w.c_encoding() + 7 - Wednesday.c_encoding()) % 7, n % 7) << n;
    }
}

TEST(DayNumber, DatesOutsideTheRangeWrap) {
    EXPECT_EQ(DateToDayNumber(1973, 11, 27), 65535);
    EXPECT_EQ(DateToDayNumber(2153, 5, 4), 0);
    EXPECT_EQ(DateToDayNumber(1899, 12, 30), static_cast<DayNumber>(-26996));
    // Any 16-bit year, month and day gives a result, whatever its sense.
    for (unsigned year : {0u, 1u, 1600u, 9999u, 65535u}) {
        for (unsigned month : {0u, 1u, 2u, 3u, 12u, 13u, 65535u}) {
            for (unsigned day : {0u, 1u, 31u, 65535u}) {
                (void)DateToDayNumber(static_cast<std::uint16_t>(year),
                                      static_cast<std::uint16_t>(month),
                                      static_cast<std::uint16_t>(day));
            }
        }
    }
}

TEST(TodayDayNumber, DaysSince30December1899Less26996) {
    constexpr sys_days kSerialZero = sys_days(1899y / December / 30);
    const sys_days dates[] = {sys_days(1973y / November / 28), sys_days(2018y / January / 1),
                              sys_days(2024y / February / 29), sys_days(2153y / May / 3),
                              sys_days(2153y / May / 4),       sys_days(1899y / December / 30),
                              sys_days(2200y / July / 14)};
    for (const sys_days date : dates) {
        const long serial = (date - kSerialZero).count();
        // The cast keeps the low 16 bits, also of a negative difference: serial 0 gives -26996,
        // which becomes 65536 - 26996 = 38540. 4 May 2153 has serial 92532, which gives 65536 and
        // becomes 0.
        const auto expected = static_cast<DayNumber>(static_cast<unsigned long>(serial - 26996));
        EXPECT_EQ(TodayDayNumber(CivilDate(date)), expected) << serial;
    }
    EXPECT_EQ(TodayDayNumber({2018, 1, 1}), 16105);
}

TEST(LocalDateNow, IsAPlausibleCalendarDate) {
    const CalendarDate today = LocalDateNow();
    EXPECT_GE(today.year, 2020);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
    const year_month_day date{year{today.year}, month{today.month}, day{today.day}};
    EXPECT_TRUE(date.ok());
}

#ifndef _WIN32
// "Today" is the local calendar date. Two zones 26 hours apart never share a date, so neither
// the UTC date nor a mixed-up field can pass for both.
TEST(LocalDateNow, IsTheLocalDateOfTheSystemClock) {
    const char* saved = std::getenv("TZ");
    // Copied before the first setenv, which may invalidate the text getenv pointed to; from here
    // on the pointer only tells set from unset.
    const std::string before = saved != nullptr ? saved : "";
    const struct {
        const char* tz;  // POSIX form: the sign is that of UTC minus local time
        hours offset;
    } zones[] = {{"EAST-14", hours(14)}, {"WEST+12", hours(-12)}};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.tz);
        ::setenv("TZ", zone.tz, 1);
        ::tzset();
        // Read the clock on both sides, so that a midnight in between cannot fail the test.
        const auto expected = [&] {
            // The offset is added before the cut to whole days, so the cut falls at local
            // midnight: at 11:00 UTC the first zone is at 01:00 tomorrow, the second at 23:00
            // yesterday.
            return CivilDate(floor<days>(system_clock::now() + zone.offset));
        };
        const CalendarDate first = expected();
        const CalendarDate got = LocalDateNow();
        const CalendarDate last = expected();
        EXPECT_TRUE(got == first || got == last)
            << got.year << "-" << got.month << "-" << got.day << " is not " << first.year << "-"
            << first.month << "-" << first.day;
    }
    if (saved != nullptr) {
        ::setenv("TZ", before.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}
#endif

}  // namespace
}  // namespace stalvo
