// The launcher's message boxes: the standard message box and the standard error box.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace stalvo::launcher {

enum class MessageKind { kMessage, kError };

// Shows `text` and returns when the box is closed. Replaceable, so that tests never wait on a
// box nobody closes.
using ShowMessageFunction =
    std::function<void(QWidget* owner, MessageKind kind, const QString& text)>;

// The standard boxes, titled with the application's name. The text also goes to the standard
// error stream. When STALVO_MESSAGE_TIMEOUT_MS holds a positive number, each box closes itself
// after that many milliseconds (for unattended runs).
void ShowStandardMessage(QWidget* owner, MessageKind kind, const QString& text);

}  // namespace stalvo::launcher
