#include "viewer/qt/viewer_start.h"

#include <QMessageBox>
#include <QTimer>
#include <cstdio>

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
    // Owned by the main window, so that each stays above it.
    TMainForm* owner = windows.MainForm.get();
    windows.NoSuchHORSE = std::make_unique<TNoSuchHORSE>(owner);
    windows.NoSuchTRAINER = std::make_unique<TNoSuchTRAINER>(owner);
    windows.NoSuchJOCKEY = std::make_unique<TNoSuchJOCKEY>(owner);
    windows.PixelDump = std::make_unique<TPixelDump>(owner);
    windows.MainForm->logic().SetSecondaryWindows(
        {&windows.NoSuchHORSE->logic(), &windows.NoSuchTRAINER->logic(),
         &windows.NoSuchJOCKEY->logic(), &windows.PixelDump->logic()});
    return windows;
}

ViewerWindows& ViewerWindows::operator=(ViewerWindows&& other) noexcept {
    if (this != &other) {
        Reset();
        MainForm = std::move(other.MainForm);
        NoSuchHORSE = std::move(other.NoSuchHORSE);
        NoSuchTRAINER = std::move(other.NoSuchTRAINER);
        NoSuchJOCKEY = std::move(other.NoSuchJOCKEY);
        PixelDump = std::move(other.PixelDump);
    }
    return *this;
}

void ViewerWindows::Reset() {
    PixelDump.reset();
    NoSuchJOCKEY.reset();
    NoSuchTRAINER.reset();
    NoSuchHORSE.reset();
    MainForm.reset();
}

int RunViewer(int /*argc*/, char** argv) {
    // The program takes no arguments: only the program name reaches the application object.
    int argumentCount = 1;
    char* arguments[] = {argv[0], nullptr};

    const auto lock = SingleInstance([&](const QString& message) {
        QApplication application(argumentCount, arguments);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Stalvo32"), message, QMessageBox::Ok);
        std::fprintf(stderr, "Stalvo32: %s\n", message.toLocal8Bit().constData());
        if (const int ms = UnattendedMessageTimeoutMs(); ms > 0) {
            QTimer::singleShot(ms, &box, &QMessageBox::accept);
        }
        box.exec();
    });
    if (lock == nullptr) {
        return 0;
    }

    CriticalErrorBox box;
    ViewerApplication application(argumentCount, arguments, box);
    TSplash splash;
    ShowSplash(splash);
    ViewerWindows windows = CreateViewerWindows(ProcessSetup(), box);
    box.setOwner(windows.MainForm.get());
    splash.Hide();
    windows.MainForm->show();
    // The user started the viewer to type a name: ask for the keyboard at once (a window manager
    // may still decide; without one the window would otherwise never become active).
    windows.MainForm->activateWindow();
    return application.exec();
}

}  // namespace stalvo::viewer
