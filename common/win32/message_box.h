// The standard message box and the standard error box of the Windows programs.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/error_message.h"

namespace stalvo::win32 {

enum class MessageKind { kMessage, kError };

// Shows `text` with an OK button in the standard box of `program` (StandardBoxOf: titled with its
// name, common/program_texts.h), owned by `owner` (may be null), and returns once it is closed.
// The text also goes to the standard error stream, so an unattended run keeps it; when
// STALVO_MESSAGE_TIMEOUT_MS holds a positive number the box closes itself after that many
// milliseconds.
void ShowStandardMessage(HWND owner, MessageKind kind, std::string_view program,
                         const std::string& text);

// The standard error box of `program`: the error's text, a blank line, and the lines under it
// (StandardBox::OneText).
void ShowErrorBox(HWND owner, std::string_view program, const ErrorMessage& message);

// The program whose boxes an error that escapes a window's handler shows (Window's event
// boundary): set at the program's start, as Qt's application name is.
std::string ProgramTitle();
void SetProgramTitle(std::string title);

}  // namespace stalvo::win32
