/*
 * Turns a std::exception thrown by a step into a message box and a false result, so that the
 * caller can go on after a failed step.
 */
#include "viewer/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace stalvo::viewer {

void CriticalErrorBox::Show(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Stalvo32"), message);
}

QString ErrorText(const std::exception& error) {
    QString text = QString::fromLocal8Bit(error.what());
    if (!text.endsWith(QLatin1Char('.'))) {
        text.append(QLatin1Char('.'));
    }
    return text;
}

// Anything thrown that is not derived from std::exception passes through to the caller without a
// message.
bool RunGuarded(ErrorBox& box, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        box.Show(ErrorText(error));
        return false;
    }
}

}  // namespace stalvo::viewer
