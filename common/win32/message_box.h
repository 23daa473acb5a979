// The standard message box and the standard error box of the Windows programs.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace stalvo::win32 {

enum class MessageKind { kMessage, kError };

// Shows `text` with an OK button, titled with the program's name, owned by `owner` (may be
// null), and returns once it is closed. The text also goes to the standard error stream, so an
// unattended run keeps it; when STALVO_MESSAGE_TIMEOUT_MS holds a positive number the box
// closes itself after that many milliseconds.
void ShowStandardMessage(HWND owner, MessageKind kind, const std::string& text);

// The text the error box shows for an error: its message, closed by a full stop, and the file
// it concerns on a line of its own when one is known.
std::string ErrorText(const std::exception& error);

// The program's name as its boxes are titled: the file name of the running program without
// its extension ("Stalvo16").
std::string ProgramTitle();

}  // namespace stalvo::win32
