/*
 * Writes a message to standard error first, then shows it in a modal Qt box that holds the caller
 * until the user or a timer closes it.
 */
#include "common/qt/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace stalvo::qt {

void ShowStandardMessage(QWidget* owner, MessageKind kind, std::string_view program,
                         const ErrorMessage& message) {
    const StandardBox shown = StandardBoxOf(program, message);
    WriteToStandardError(shown.title.c_str(), message);
    QMessageBox box(kind == MessageKind::kError ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromLocal8Bit(shown.title.c_str()),
                    QString::fromLocal8Bit(shown.text.c_str()), QMessageBox::Ok, owner);
    box.setObjectName(kind == MessageKind::kError ? "ErrorBox" : "MessageBox");
    // The lines under the text smaller, each on one line: a path wrapped at each "/" would be
    // hard to read.
    box.setInformativeText(QString::fromLocal8Bit(shown.under.c_str()));
    // Qt makes this label when a non-empty informative text is set, so the lookup has to follow
    // that call; when it finds nothing the box keeps its default look.
    if (auto* detail = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        detail->setWordWrap(false);
        QFont smaller = detail->font();
        smaller.setPointSizeF(smaller.pointSizeF() * 0.85);
        detail->setFont(smaller);
    }
    if (const int ms = UnattendedMessageTimeoutMs(); ms > 0) {
        // With the box as its context, the timer calls nothing if the box is closed and gone
        // sooner.
        QTimer::singleShot(ms, &box, &QMessageBox::accept);
    }
    box.exec();
}

}  // namespace stalvo::qt
