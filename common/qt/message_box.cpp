#include "common/qt/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace stalvo::qt {

void ShowStandardMessage(QWidget* owner, MessageKind kind, const ErrorMessage& message,
                         const QString& title) {
    const QString program = title.isEmpty() ? QApplication::applicationName() : title;
    WriteToStandardError(program.toLocal8Bit().constData(), message);
    QMessageBox box(kind == MessageKind::kError ? QMessageBox::Critical : QMessageBox::NoIcon,
                    program, QString::fromLocal8Bit(message.text.c_str()), QMessageBox::Ok, owner);
    box.setObjectName(kind == MessageKind::kError ? "ErrorBox" : "MessageBox");
    // The file's path, smaller, on one line: wrapped at each "/" it would be hard to read; the
    // advice on a line of its own below it.
    std::string detail = message.detail;
    if (!message.advice.empty()) {
        detail += (detail.empty() ? "" : "\n") + message.advice;
    }
    box.setInformativeText(QString::fromLocal8Bit(detail.c_str()));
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
}

}  // namespace stalvo::qt
