/*
 * Checks the small text helpers that pad, round and cut values for the report. The number helpers
 * treat the width as a minimum: short results are padded on the left, and longer ones are returned
 * whole. RealText has the most cases, since its result depends on how a double is held as well as
 * on the rounding rule.
 */
#include "report/text_forms.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace stalvo {
namespace {

TEST(RepeatChar, GivesCountCopies) {
    EXPECT_EQ(RepeatChar(0, ' '), "");
    EXPECT_EQ(RepeatChar(37, ' '), std::string(37, ' '));
    EXPECT_EQ(RepeatChar(255, '\xC4'), std::string(255, '\xC4'));
}

TEST(LowerCaseLetters, ChangesOnlyCapitalLetters) {
    EXPECT_EQ(LowerCaseLetters("AB'C-D."), "ab'c-d.");
    // 0x7F is the filler printed for a trainer who is not on file, so lower-casing has to leave it
    // alone.
    EXPECT_EQ(LowerCaseLetters(std::string(48, '\x7F')), std::string(48, '\x7F'));
    // '@' and '[' sit just outside 'A'…'Z'; bytes from 0x80 up stay as they are.
    EXPECT_EQ(LowerCaseLetters("@AZ[ \x80\xC1\xFF"), "@az[ \x80\xC1\xFF");
    EXPECT_EQ(LowerCaseLetters(""), "");
}

TEST(TwoDigitText, PadsSingleCharacters) {
    // Two digits is a minimum as well, so 100 comes out with three.
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "00"}, {5, "05"}, {7, "07"}, {42, "42"}, {60, "60"}, {100, "100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TwoDigitText(c.value), c.text) << c.value;
    }
}

TEST(IntegerText, RightAlignsAndNeverCuts) {
    // The sign takes up part of the width: -5 in width 3 gets one space. The smallest long long is
    // listed because its negation does not fit the type, so its digits cannot come from simply
    // flipping the sign.
    const struct {
        long long value;
        int width;
        const char* text;
    } cases[] = {
        {7, 3, "  7"},
        {999, 3, "999"},
        {1000, 3, "1000"},
        {-5, 3, " -5"},
        {-123, 3, "-123"},
        {0, 1, "0"},
        {42, 0, "42"},
        {-9, 0, "-9"},
        {std::numeric_limits<long long>::min(), 2, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerText(c.value, c.width), c.text) << c.value << " width " << c.width;
    }
}

TEST(RealText, RoundsHalvesAwayFromZero) {
    // Exact halves such as 0.25 and 2.5 have no error in binary, so these rows show the rule
    // itself; the usual printf rounding to even would give 0.2 and 2. The 1e20 row exceeds the
    // range of a 64-bit integer, so scaling into one would not work.
    const struct {
        double value;
        int width;
        int decimals;
        const char* text;
    } cases[] = {
        {6.0, 4, 1, " 6.0"},
        {10.0, 4, 1, "10.0"},
        {0.25, 4, 1, " 0.3"},  // exactly half a tenth
        {-0.25, 5, 1, " -0.3"},
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {0.5, 0, 0, "1"},
        {0.125, 0, 2, "0.13"},
        {0.24, 4, 1, " 0.2"},
        {9.96, 4, 1, "10.0"},    // the carry grows the integer part
        {99.95, 4, 1, "100.0"},  // 99.9500000000000028 at 18 digits: rounds up, never cut
        {123.456, 0, 2, "123.46"},
        {0.0, 4, 1, " 0.0"},
        {-0.04, 4, 1, " 0.0"},  // rounds to zero: no sign
        {1e-30, 0, 3, "0.000"},
        {0.0005, 0, 3, "0.001"},
        {1e20, 0, 1, "100000000000000000000.0"},
        {6.0, 1, 3, "6.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealText(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(RealText, TakesTheValueToEighteenSignificantDigits) {
    // 1331 / 220 is held as 6.04999999999999982…: below the half at 18 digits.
    EXPECT_EQ(RealText(1331.0 / 220.0, 4, 1), " 6.0");
    // 0.35 is held as 0.349999999999999977…, 0.45 as 0.450000000000000011….
    EXPECT_EQ(RealText(0.35, 0, 1), "0.3");
    // Rounding in two steps through 15 digits would break the rows above: 0.35 would first become
    // 0.350000000000000 and then 0.4. At 18 digits the value stays on the side of the half where
    // the double really lies.
    EXPECT_EQ(RealText(0.45, 0, 1), "0.5");
}

TEST(RealText, WritesSomethingForEveryValue) {
    EXPECT_EQ(RealText(std::numeric_limits<double>::quiet_NaN(), 5, 1), "  Nan");
    EXPECT_EQ(RealText(std::numeric_limits<double>::infinity(), 0, 1), "+Inf");
    EXPECT_EQ(RealText(-std::numeric_limits<double>::infinity(), 0, 1), "-Inf");
    // The largest double is about 1.8e308, which takes 309 digits before the point, so no small
    // fixed buffer can hold the result.
    EXPECT_EQ(RealText(std::numeric_limits<double>::max(), 0, 0).size(), 309u);
    EXPECT_EQ(RealText(std::numeric_limits<double>::denorm_min(), 0, 2), "0.00");
    // Both negative arguments act as 0, so 1.5 is rounded to a whole number and gets no padding.
    EXPECT_EQ(RealText(1.5, -3, -1), "2");  // no negative width or decimals
}

TEST(FirstChars, CutsOrKeepsWhole) {
    EXPECT_EQ(FirstChars("SILVER DAWN", 6), "SILVER");
    // A count beyond the end returns the text as it is, without padding, so a caller that needs a
    // fixed column has to pad it.
    EXPECT_EQ(FirstChars("SILVER", 20), "SILVER");
    EXPECT_EQ(FirstChars("", 3), "");
    EXPECT_EQ(FirstChars("ABC", 0), "");
}

}  // namespace
}  // namespace stalvo
