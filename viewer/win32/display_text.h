// The byte strings of the window logic as the system's wide text and back. Typed names become
// their Latin-1 bytes (any other character one '?', as the logic has it); a name shown is
// decoded as Windows-1252; the legend and the copied report are UTF-8.
#pragma once

#include <string>
#include <vector>

#include "viewer/view.h"

namespace stalvo::viewer {

// The name box's text as the 8-bit bytes the lookup uses, and back.
std::string NameBytes(const std::wstring& text);
std::wstring NameCharacters(const std::string& bytes);
// UTF-8 to the system's wide characters; "\n" becomes "\r\n" when `lineEnds` is set.
std::wstring WideText(const std::string& utf8, bool lineEnds);
// A file dialog's filter: "label (pattern)", pattern, ... each ended by a zero, a zero at the
// end.
std::string FilterOf(const std::vector<FileType>& types);

}  // namespace stalvo::viewer
