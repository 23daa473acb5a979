// Dates on the tools' command lines and in the JSON source.
#include "tools/cli/iso_date.h"

#include <gtest/gtest.h>

namespace stalvo::cli {
namespace {

// Two kinds of fault are kept apart. Text of the wrong shape is quoted and answered with the
// expected form, while a well-formed day the calendar lacks is named without quotes. The leap-year
// rows cover the century rule: 1900 divides by 100 but not by 400 and has no 29 February, 2000
// divides by 400 and has one.
TEST(IsoDateTest, RealDaysOnlyAndTheFaultSaysWhy) {
    const struct {
        const char* text;
        bool real;
        const char* fault;
    } cases[] = {
        {"2018-06-30", true, ""},
        {"2000-02-29", true, ""},
        {"2024-02-29", true, ""},
        {"2023-02-29", false, "2023-02-29 is not a date"},
        {"1900-02-29", false, "1900-02-29 is not a date"},
        {"2018-02-30", false, "2018-02-30 is not a date"},
        {"2018-04-31", false, "2018-04-31 is not a date"},
        {"2018-13-01", false, "2018-13-01 is not a date"},
        {"2018-00-10", false, "2018-00-10 is not a date"},
        {"2018-01-00", false, "2018-01-00 is not a date"},
        {"0000-01-01", false, "0000-01-01 is not a date"},
        {"2018-6-30", false, "\"2018-6-30\" is not a date of the form YYYY-MM-DD"},
        {"2018-06-3a", false, "\"2018-06-3a\" is not a date of the form YYYY-MM-DD"},
        {"2018/06/30", false, "\"2018/06/30\" is not a date of the form YYYY-MM-DD"},
        {"", false, "\"\" is not a date of the form YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        const IsoDate date = ParseIsoDate(c.text);
        EXPECT_EQ(date.date.has_value(), c.real) << c.text;
        EXPECT_EQ(date.fault, c.fault) << c.text;
    }
    // The table looks only at whether a date came back, so this line checks that year, month and
    // day land in their own fields.
    EXPECT_EQ(ParseIsoDate("2018-06-09").date, (CalendarDate{2018, 6, 9}));
}

}  // namespace
}  // namespace stalvo::cli
