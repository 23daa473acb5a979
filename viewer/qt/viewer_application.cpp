/*
 * Wraps Qt's event delivery in a handler for std::exception; other thrown types pass through.
 */
#include "viewer/qt/viewer_application.h"

#include <exception>

namespace stalvo::viewer {

ViewerApplication::ViewerApplication(int& argc, char** argv, ErrorBox& box)
    : QApplication(argc, argv), box_(box) {}

bool ViewerApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        box_.Show(ErrorMessageFor(error));
        // The failed event counts as handled.
        return true;
    }
}

}  // namespace stalvo::viewer
