// Stalvo32.EXE: the viewer. One instance at a time; the splash while the windows are made; the
// main window until it closes.
#include <windows.h>

#include "common/environ.h"
#include "common/platform/platform.h"
#include "common/win32/message_box.h"
#include "common/win32/window.h"
#include "viewer/viewer_setup.h"
#include "viewer/win32/gdi.h"
#include "viewer/win32/horse_index.h"
#include "viewer/win32/main_form.h"
#include "viewer/win32/secondary_windows.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace stalvo;
    using namespace stalvo::viewer;
    Environment();
    IsWin64();

    // Held, never released, until the process ends.
    const auto lock = platform::AcquireInstanceLock(kInstanceMutexName, 0);
    if (lock == nullptr) {
        win32::ShowStandardMessage(nullptr, win32::MessageKind::kMessage, kSecondInstanceMessage);
        return 0;
    }

    // COM on the main thread before the first window: the desktop shortcut needs it.
    const win32::ComApartment com;
    StartDpi();
    TSplash splash;
    ShowSplash(splash);

    // The windows in their order; each lives until the program ends, and is owned by the main
    // window so that it stays above it.
    TMainForm mainForm(ProcessSetup());
    TNoSuchHORSE noSuchHorse(mainForm.handle());
    const auto noSuchTrainer = MakeNoSuchTRAINER(mainForm.handle());
    const auto noSuchJockey = MakeNoSuchJOCKEY(mainForm.handle());
    TPixelDump pixelDump(mainForm.handle());
    mainForm.logic().SetSecondaryWindows({&noSuchHorse.logic(), &noSuchTrainer->logic(),
                                          &noSuchJockey->logic(), &pixelDump.logic()});
    splash.Hide();
    mainForm.Show();
    return win32::RunMessageLoop(
        [&mainForm](const MSG& message) { return mainForm.extras().WindowKey(message); });
}
