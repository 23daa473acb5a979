// Stalvo16.EXE: refreshes the desktop shortcuts of the launcher and the viewer, starts the
// viewer (or, on 32-bit Windows, Ombrix) and ends about two seconds after its window shows. The
// order of the start is the launcher's (launcher_window.h); this gives its steps.
#include <windows.h>

#include <memory>
#include <optional>

#include "common/platform/platform.h"
#include "common/program_texts.h"
#include "common/win32/message_box.h"
#include "common/win32/window.h"
#include "launcher/launcher_window.h"
#include "launcher/tick_count.h"
#include "launcher/win32/forms.h"

// The runtime's thread library imports GetTickCount64, which Windows has only from Vista on. The
// launcher must start on the older 32-bit Windows too (it is what starts Ombrix there), so the
// code below stands in for that import: the first call looks the function up, and where kernel32
// lacks it, GetTickCount is widened to 64 bits here instead. Defining the import's own symbol
// keeps the linker from taking the one in kernel32's import library.
#if defined(__i386__)

namespace {

// The last 32-bit count read and the number of times it has wrapped (WidenTickCount), in one
// 64-bit word so that the two change together.
unsigned long long tickState = 0;

ULONGLONG WINAPI WidenedTickCount() {
    for (;;) {
        unsigned long long seen = __atomic_load_n(&tickState, __ATOMIC_ACQUIRE);
        const unsigned long long next = stalvo::launcher::WidenTickCount(seen, ::GetTickCount());
        if (next == seen || __atomic_compare_exchange_n(&tickState, &seen, next, false,
                                                        __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
            return next;
        }
    }
}

ULONGLONG WINAPI FirstTickCount();

}  // namespace

using TickCountFunction = ULONGLONG(WINAPI*)();

extern "C" {
// The import's pointer, as the thread library calls through it.
TickCountFunction importedTickCount __asm__("__imp__GetTickCount64@0") = FirstTickCount;
}

namespace {

ULONGLONG WINAPI FirstTickCount() {
    TickCountFunction found = WidenedTickCount;
    if (const HMODULE kernel = ::GetModuleHandleA("kernel32.dll")) {
        if (const FARPROC entry = ::GetProcAddress(kernel, "GetTickCount64")) {
            found = reinterpret_cast<TickCountFunction>(reinterpret_cast<void*>(entry));
        }
    }
    __atomic_store_n(&importedTickCount, found, __ATOMIC_RELEASE);
    return found();
}

}  // namespace

#endif

namespace stalvo::launcher {
namespace {

// Each window lives until the program ends; the members go in the reverse of their order.
class Win32LauncherStart final : public LauncherStart {
  public:
    explicit Win32LauncherStart(int showCommand) : showCommand_(showCommand) {}

    bool TakeInstanceLock(const std::string& name, int waitMs, const std::string& profileFolder,
                          std::string& unavailable) override {
        lock_ = platform::AcquireInstanceLock(name, waitMs, &unavailable, profileFolder);
        return lock_ != nullptr;
    }
    // COM on the main thread before the first window: the desktop shortcuts need it.
    void Prepare() override {
        com_.emplace();
        win32::SetProgramTitle(kLauncherName);
    }
    void RefuseSecondInstance(const std::string& message) override {
        win32::ShowStandardMessage(nullptr, win32::MessageKind::kMessage, kLauncherName, message);
    }
    void ShowSplash() override {
        splash_.emplace();
        splash_->ShowNow();
    }
    void MakeMainWindow(LauncherCalls calls, const std::string& profile, bool isWin64) override {
        mainForm_.emplace(std::move(calls), profile, isWin64);
    }
    void HideSplash() override { splash_->Hide(); }
    void ShowMainWindow() override {
        ::ShowWindow(mainForm_->handle(), showCommand_);
        ::UpdateWindow(mainForm_->handle());
    }
    int RunMessageLoop() override { return win32::RunMessageLoop(); }

  private:
    int showCommand_;
    // Held, never released, until the process ends.
    std::unique_ptr<platform::InstanceLock> lock_;
    std::optional<win32::ComApartment> com_;
    std::optional<TSplash> splash_;
    std::optional<TMainForm> mainForm_;
};

}  // namespace
}  // namespace stalvo::launcher

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    stalvo::launcher::Win32LauncherStart start(showCommand);
    return stalvo::launcher::RunLauncherStart(start, stalvo::launcher::SystemCalls());
}
