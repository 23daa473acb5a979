// The standard message box and the standard error box of the Windows programs.
#pragma once

#include <windows.h>

#include <string>

#include "common/error_message.h"

namespace stalvo::win32 {

enum class MessageKind { kMessage, kError };

// Shows `text` with an OK button, titled with the program's name, owned by `owner` (may be
// null), and returns once it is closed. The text also goes to the standard error stream, so an
// unattended run keeps it; when STALVO_MESSAGE_TIMEOUT_MS holds a positive number the box
// closes itself after that many milliseconds.
void ShowStandardMessage(HWND owner, MessageKind kind, const std::string& text);

// The standard error box: the error's text, and the file it concerns on a line of its own.
void ShowErrorBox(HWND owner, const ErrorMessage& message);

// The program's name as its boxes are titled: the title set, else the file name of the running
// program without its extension ("Stalvo16").
std::string ProgramTitle();
// Sets the title of the program's boxes (at start, before the first box).
void SetProgramTitle(std::string title);

}  // namespace stalvo::win32
