// What the name box takes: letters in upper case, no digits, 30 characters at most. Typing
// and pasting follow the same rules.
#pragma once

#include <string>
#include <string_view>

namespace stalvo::viewer {

inline constexpr int kNameEditMaxLength = 30;

// A byte is a digit "0" to "9".
bool IsDigit(char c);

// The box's letters in upper case: "a" to "z" and the accented lower-case letters of
// Windows-1252 / Latin-1 (0xE0 to 0xFE but the division sign) become their capitals.
char UpperLetter(char c);

// Typed or pasted text (UTF-16, as both window systems give it) as the 8-bit bytes the box and
// the lookup use: a character of Latin-1 is its byte, any other is one '?', a character
// outside the 16-bit range (an emoji: two UTF-16 units) included. '?' is in no stored name.
std::string TypedTextBytes(std::u16string_view text);

// The text as the box holds it: digits dropped, letters upper-cased, cut to 30 characters.
std::string NameBoxText(std::string_view text);

}  // namespace stalvo::viewer
