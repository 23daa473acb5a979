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

// The text as the box holds it: digits dropped, letters upper-cased, cut to 30 characters.
std::string NameBoxText(std::string_view text);

}  // namespace stalvo::viewer
