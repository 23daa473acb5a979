// The standard error box of the viewer's window framework: an error that ends an event handler
// is shown here and the program runs on. Tests put a recording box in its place.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace stalvo::viewer {

class ErrorBox {
  public:
    virtual ~ErrorBox() = default;
    virtual void Show(const QString& message) = 0;
};

// A critical message box with an OK button, titled with the program's name.
class CriticalErrorBox final : public ErrorBox {
  public:
    void Show(const QString& message) override;
};

// The text the box shows for an error: its message, closed by a full stop.
QString ErrorText(const std::exception& error);

// Runs `step`; an error it raises goes to `box` instead of further up. True when it finished.
bool RunGuarded(ErrorBox& box, const std::function<void()>& step);

}  // namespace stalvo::viewer
