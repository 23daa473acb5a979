// Code page 437 to Unicode, for showing report text on a screen or a terminal. The report file
// itself is never re-encoded.
#pragma once

#include <string>
#include <string_view>

namespace stalvo {

// The character that stands for `byte` on the screen: CR and LF stay line controls, every other
// byte below 0x20 and 0x7F show as the code page's glyphs (0x00 as a blank), so that no byte of
// a report is taken as a control by whatever shows it.
char16_t Cp437Char(unsigned char byte);

std::string Cp437ToUtf8(std::string_view bytes);
// The same as text for a clipboard, a terminal or a pipe: each CR LF becomes a line feed (a CR
// on its own stays). Every UTF-8 text made of a report, in the viewer and in the tools, ends its
// lines so.
std::string Cp437ToUtf8Lines(std::string_view bytes);
std::u16string Cp437ToUtf16(std::string_view bytes);

// A name box's bytes (Latin-1, Windows-1252's letters) as UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

}  // namespace stalvo
