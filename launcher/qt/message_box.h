// The launcher's message boxes: the standard message box and the standard error box.
#pragma once

#include <functional>

#include "common/error_message.h"

class QWidget;

namespace stalvo::launcher {

enum class MessageKind { kMessage, kError };

// Shows the message and returns when the box is closed. Replaceable, so that tests never wait
// on a box nobody closes.
using ShowMessageFunction =
    std::function<void(QWidget* owner, MessageKind kind, const ErrorMessage& message)>;

// The standard boxes, titled with the application's name and owned by `owner`: the text, and
// the file (if any) as a smaller second line. The message also goes to the standard error
// stream. When STALVO_MESSAGE_TIMEOUT_MS holds a positive number, each box closes itself after
// that many milliseconds (for unattended runs).
void ShowStandardMessage(QWidget* owner, MessageKind kind, const ErrorMessage& message);

}  // namespace stalvo::launcher
