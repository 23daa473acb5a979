/*
 * Sets the application-wide name, desktop entry and window icon from one ProgramIdentity.
 */
#include "common/qt/program_identity.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

namespace stalvo::qt {

namespace {

// The sizes the build draws the icon at for the program's resources (common/qt/CMakeLists.txt).
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Sizes missing from the resources are skipped; with none found the icon is null. "stalvo32" at 48
// is looked up as ":/icons/stalvo32-48.png".
QIcon BuiltInIcon(const QString& name) {
    QIcon icon;
    for (const int size : kIconSizes) {
        const QString file = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    return icon;
}

}  // namespace

void TakeIdentity(const ProgramIdentity& identity) {
    QApplication::setApplicationName(QString::fromLatin1(identity.name));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity.desktopEntry));
    const QString icon = QString::fromLatin1(identity.icon);
    // The built-in icon is loaded in either case, but shown only when the theme has none of that
    // name.
    QApplication::setWindowIcon(QIcon::fromTheme(icon, BuiltInIcon(icon)));
}

}  // namespace stalvo::qt
