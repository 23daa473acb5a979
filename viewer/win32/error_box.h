// The standard error box of the viewer: an error that ends an event handler is shown here and
// the program runs on. Titled as the design has it; the text also goes to the standard error
// stream (common/win32/message_box.h).
#pragma once

#include <windows.h>

#include "common/error_message.h"

namespace stalvo::viewer {

// The error's text, and the file it concerns on a line of its own, owned by `owner`.
void ShowErrorBox(HWND owner, const ErrorMessage& message);

}  // namespace stalvo::viewer
