// The viewer's application object. An error that escapes an event handler ends that event
// only: the error box shows it and the event loop runs on.
#pragma once

#include <QApplication>

#include "viewer/qt/error_box.h"

namespace stalvo::viewer {

class ViewerApplication final : public QApplication {
  public:
    ViewerApplication(int& argc, char** argv, ErrorBox& box);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    ErrorBox& box_;
};

}  // namespace stalvo::viewer
