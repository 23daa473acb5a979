#include "viewer/qt/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace stalvo::viewer {

void CriticalErrorBox::Show(const QString& message) {
    const QPointer<QWidget> before = QApplication::activeWindow();
    QMessageBox::critical(before, QStringLiteral("Stalvo32"), message);
    if (before != nullptr && before->isVisible()) {
        before->activateWindow();
    }
}

QString ErrorText(const std::exception& error) {
    QString text = QString::fromLocal8Bit(error.what());
    if (!text.endsWith(QLatin1Char('.'))) {
        text.append(QLatin1Char('.'));
    }
    return text;
}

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
