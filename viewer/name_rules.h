// What the name box takes: letters in upper case, no digits, no control characters, only
// characters of its 8-bit set, 30 characters at most. Typing and pasting follow the same rules:
// both shells pass every change of the box's text through NameBoxText, so a paste leaves out
// what a key cannot put in (a TAB, a line break, an emoji).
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
// the lookup use: a character of Latin-1 is its byte; any other (beyond Latin-1, an emoji's two
// UTF-16 units, a lone half of one) has no byte and is left out, as the box cannot hold it.
std::string TypedTextBytes(std::u16string_view text);

// A byte no key puts into the box: a control character (0x00 to 0x1F, DEL, and 0x80 to 0x9F,
// the C1 controls of Latin-1).
bool IsControl(char c);

// The text as the box holds it: digits and control characters dropped, letters upper-cased,
// cut to 30 characters.
std::string NameBoxText(std::string_view text);

}  // namespace stalvo::viewer
