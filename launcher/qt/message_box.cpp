/*
 * Writes a message to the standard error stream, then shows it in a modal box that may close
 * itself after a time set in the environment.
 */
#include "launcher/qt/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace stalvo::launcher {

namespace {

int AutoCloseMilliseconds() {
    const char* value = std::getenv("STALVO_MESSAGE_TIMEOUT_MS");
    if (value == nullptr) {
        return 0;
    }
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    // The whole text must be a number from 1 to 3600000: "1500" gives 1500, while "1500ms" and
    // "3600001" give 0, no timeout.
    return end != value && *end == '\0' && ms > 0 && ms <= 3600000 ? static_cast<int>(ms) : 0;
}

}  // namespace

void ShowStandardMessage(QWidget* owner, MessageKind kind, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()),
                 text.toLocal8Bit().constData());
    std::fflush(stderr);
    QMessageBox box(kind == MessageKind::kError ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QApplication::applicationName(), text, QMessageBox::Ok, owner);
    box.setObjectName(kind == MessageKind::kError ? "ErrorBox" : "MessageBox");
    if (const int ms = AutoCloseMilliseconds(); ms > 0) {
        // The box is the timer's context, so closing it earlier drops the pending call.
        QTimer::singleShot(ms, &box, &QMessageBox::accept);
    }
    box.exec();
}

}  // namespace stalvo::launcher
