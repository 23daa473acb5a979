#include "viewer/qt/error_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "viewer/qt/display_text.h"

namespace stalvo::viewer {

void CriticalErrorBox::Show(const ErrorMessage& message) {
    WriteToStandardError("Stalvo32", message);
    const QPointer<QWidget> before = QApplication::activeWindow();
    QWidget* owner = owner_ != nullptr && owner_->isVisible() ? owner_.data() : before.data();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Stalvo32"), LocalText(message.text),
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setInformativeText(LocalText(message.detail));
    // The file's path, smaller, on one line: wrapped at each "/" it would be hard to read.
    if (auto* detail = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        detail->setWordWrap(false);
        QFont smaller = detail->font();
        smaller.setPointSizeF(smaller.pointSizeF() * 0.85);
        detail->setFont(smaller);
    }
    if (const int ms = UnattendedMessageTimeoutMs(); ms > 0) {
        QTimer::singleShot(ms, &box, &QMessageBox::accept);
    }
    box.exec();
    if (before != nullptr && before->isVisible()) {
        before->activateWindow();
    }
}

}  // namespace stalvo::viewer
