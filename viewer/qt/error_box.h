// The standard error box of the viewer: an error that ends an event handler is shown here and
// the program runs on. Tests put a recording box in its place.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/error_message.h"

namespace stalvo::viewer {

class ErrorBox {
  public:
    virtual ~ErrorBox() = default;
    virtual void Show(const ErrorMessage& message) = 0;
};

// A critical message box with an OK button, titled with the program's name, owned by the main
// window once there is one: the message as its text, the file as a smaller second line. It
// also goes to the standard error stream, and closes by itself after
// STALVO_MESSAGE_TIMEOUT_MS when that is set.
class CriticalErrorBox final : public ErrorBox {
  public:
    void SetOwner(QWidget* owner) { owner_ = owner; }
    void Show(const ErrorMessage& message) override;

  private:
    QPointer<QWidget> owner_;
};

}  // namespace stalvo::viewer
