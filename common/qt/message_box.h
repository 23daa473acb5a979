// The message boxes of both Qt programs: the standard message box and the standard error box.
#pragma once

#include <QString>
#include <functional>

#include "common/error_message.h"

class QWidget;

namespace stalvo::qt {

enum class MessageKind { kMessage, kError };

// Shows the message and returns when the box is closed. Replaceable, so that tests never wait
// on a box nobody closes.
using ShowMessageFunction =
    std::function<void(QWidget* owner, MessageKind kind, const ErrorMessage& message)>;

// The standard box, titled `title` (empty: the application's name) and owned by `owner`: the
// text, and the file (if any) as a smaller second line on one line. The message also goes to
// the standard error stream. When STALVO_MESSAGE_TIMEOUT_MS holds a positive number, the box
// closes itself after that many milliseconds (for unattended runs). Texts are in the local
// 8-bit encoding.
void ShowStandardMessage(QWidget* owner, MessageKind kind, const ErrorMessage& message,
                         const QString& title = {});

}  // namespace stalvo::qt
