// Fixed-width text helpers and the number forms of the past-performance block. Texts are 8-bit
// byte strings (code page 437).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/short_text.h"

namespace stalvo {

// `count` copies of `c`; 0 gives the empty string.
std::string RepeatChar(std::uint8_t count, char c);

// Bytes 'A'…'Z' become 'a'…'z'; every other byte is unchanged.
std::string LowerCaseLetters(const std::string& text);

// Decimal text, with a leading "0" when it is a single character (7 → "07", 100 → "100").
std::string TwoDigitText(int value);

// Integer of width w: right-aligned by spaces on the left; never cut (1000 in width 3 → "1000").
std::string IntegerText(long long value, int width = 0);

// Real of width w with d decimals: rounded to the nearest multiple of 10^-d (an exact half,
// taken to 18 significant digits, away from zero), right-aligned in w columns, never cut.
std::string RealText(double value, int width, int decimals);

// The first n characters, or the whole text when it is shorter.
std::string FirstChars(const std::string& text, std::size_t n);

// The same forms appended to a short text, without allocating.
void AppendLowerCaseLetters(ShortText& text, std::string_view letters);
void AppendTwoDigit(ShortText& text, int value);
void AppendInteger(ShortText& text, long long value, int width = 0);

}  // namespace stalvo
