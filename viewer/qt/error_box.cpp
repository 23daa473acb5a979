/*
 * Shows an error over the owner if that is visible, otherwise over the window active at the call.
 */
#include "viewer/qt/error_box.h"

#include <QApplication>

#include "common/qt/message_box.h"
#include "viewer/design.h"

namespace stalvo::viewer {

void CriticalErrorBox::Show(const ErrorMessage& message) {
    // A QPointer turns null if the window is destroyed while the message is shown.
    const QPointer<QWidget> before = QApplication::activeWindow();
    QWidget* owner = owner_ != nullptr && owner_->isVisible() ? owner_.data() : before.data();
    qt::ShowStandardMessage(owner, qt::MessageKind::kError, kViewerName, message);
    if (before != nullptr && before->isVisible()) {
        before->activateWindow();
    }
}

}  // namespace stalvo::viewer
