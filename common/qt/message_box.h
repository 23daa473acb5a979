// The message boxes of both Qt programs: the standard message box and the standard error box.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

#include "common/error_message.h"

class QWidget;

namespace stalvo::qt {

enum class MessageKind { kMessage, kError };

// Shows the message and returns when the box is closed. Replaceable, so that tests never wait
// on a box nobody closes.
using ShowMessageFunction =
    std::function<void(QWidget* owner, MessageKind kind, const ErrorMessage& message)>;

// The standard box of `program` (StandardBoxOf: titled with its name, common/program_texts.h),
// owned by `owner`: the text, and the lines under it smaller, each on one line. The message also
// goes to the standard error stream. When STALVO_MESSAGE_TIMEOUT_MS holds a positive number, the
// box closes itself after that many milliseconds (for unattended runs). Texts are in the local
// 8-bit encoding.
void ShowStandardMessage(QWidget* owner, MessageKind kind, std::string_view program,
                         const ErrorMessage& message);

}  // namespace stalvo::qt
