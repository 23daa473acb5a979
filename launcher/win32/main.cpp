// Stalvo16.EXE: refreshes the desktop shortcuts of the launcher and the viewer, starts the
// viewer (or, on 32-bit Windows, Ombrix) and ends about two seconds after its window shows.
#include <windows.h>

#include "common/environ.h"
#include "common/platform/platform.h"
#include "common/win32/message_box.h"
#include "common/win32/window.h"
#include "launcher/main_form_logic.h"
#include "launcher/win32/forms.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    using namespace stalvo;
    using namespace stalvo::launcher;
    const EnvironS& environment = Environment();
    const bool isWin64 = IsWin64();

    // Held until the process ends; a launcher that is still running blocks this one.
    const std::unique_ptr<platform::InstanceLock> lock =
        platform::AcquireInstanceLock(kMutexName, kMutexWaitMs);
    if (!lock) {
        win32::ShowStandardMessage(nullptr, win32::MessageKind::kMessage, kSingleInstanceMessage);
        return 0;
    }

    const win32::ComApartment com;
    TSplash splash;
    splash.ShowNow();
    TMainForm mainForm(SystemCalls(), environment.UserProfile, isWin64);
    splash.Hide();
    ::ShowWindow(mainForm.handle(), showCommand);
    ::UpdateWindow(mainForm.handle());
    return win32::RunMessageLoop();
}
