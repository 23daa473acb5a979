#include "viewer/qt/viewer_start.h"

#include <QMessageBox>

#include "viewer/qt/viewer_application.h"

namespace stalvo::viewer {

std::unique_ptr<platform::InstanceLock> SingleInstance(
    const std::function<void(const QString& message)>& refuse) {
    auto lock = platform::AcquireInstanceLock(kInstanceMutexName, 0);
    if (lock == nullptr) {
        refuse(QString::fromLatin1(kSecondInstanceMessage));
    }
    return lock;
}

ViewerWindows CreateViewerWindows(ViewerSetup setup, ErrorBox& box) {
    ViewerWindows windows;
    windows.MainForm = std::make_unique<TMainForm>(std::move(setup), box);
    windows.NoSuchHORSE = std::make_unique<TNoSuchHORSE>();
    windows.NoSuchTRAINER = std::make_unique<TNoSuchTRAINER>();
    windows.NoSuchJOCKEY = std::make_unique<TNoSuchJOCKEY>();
    windows.PixelDump = std::make_unique<TPixelDump>();
    windows.MainForm->setSecondaryWindows({windows.NoSuchHORSE.get(), windows.NoSuchTRAINER.get(),
                                           windows.NoSuchJOCKEY.get(), windows.PixelDump.get()});
    return windows;
}

int RunViewer(int /*argc*/, char** argv) {
    // The program takes no arguments: only the program name reaches the application object.
    int argumentCount = 1;
    char* arguments[] = {argv[0], nullptr};

    const auto lock = SingleInstance([&](const QString& message) {
        QApplication application(argumentCount, arguments);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Stalvo32"), message, QMessageBox::Ok);
        box.exec();
    });
    if (lock == nullptr) {
        return 0;
    }

    CriticalErrorBox box;
    ViewerApplication application(argumentCount, arguments, box);
    TSplash splash;
    splash.ShowNow();
    ViewerWindows windows = CreateViewerWindows(ProcessSetup(), box);
    splash.hide();
    windows.MainForm->show();
    // The user started the viewer to type a name: ask for the keyboard at once (a window manager
    // may still decide; without one the window would otherwise never become active).
    windows.MainForm->activateWindow();
    return application.exec();
}

}  // namespace stalvo::viewer
