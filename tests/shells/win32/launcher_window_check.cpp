// The launcher's Win32 windows under Wine, made in this program's own process as Stalvo16.EXE
// makes them: each stands where the launcher's design puts it at the screen's dpi (at 144 dpi 1.5
// times the design, so that the caption shows whole), and a dpi change (WM_DPICHANGED) moves and
// sizes each to the frame the system suggests. Prints each failed check; exits 1 if one failed.
//
//   launcher_window_check
#include <windows.h>

#include <cstdio>
#include <string>

#include "launcher/launcher_window.h"
#include "launcher/win32/forms.h"

namespace {

using stalvo::launcher::LauncherDesign;
using stalvo::launcher::LauncherDesignAt;

int failures = 0;

void Expect(bool condition, const std::string& what) {
    if (!condition) {
        ++failures;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

std::string Shown(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) + ")";
}

RECT FrameOf(HWND window) {
    RECT frame{};
    ::GetWindowRect(window, &frame);
    return frame;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void ExpectFrame(HWND window, const RECT& expected, const std::string& what) {
    const RECT got = FrameOf(window);
    Expect(Same(got, expected), what + ": " + Shown(got) + ", expected " + Shown(expected));
}

// What the system sends a window whose screen is now of `dpi`: the client area scaled, the frame
// around it, the corner kept.
RECT ChangeDpi(HWND window, int before, int dpi) {
    RECT frame = FrameOf(window);
    RECT client{};
    ::GetClientRect(window, &client);
    RECT suggested{0, 0, ::MulDiv(client.right, dpi, before), ::MulDiv(client.bottom, dpi, before)};
    ::AdjustWindowRectEx(&suggested, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)),
                         FALSE, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
    ::OffsetRect(&suggested, frame.left - suggested.left, frame.top - suggested.top);
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

}  // namespace

int main() {
    ::SetProcessDPIAware();
    const int dpi = stalvo::launcher::ScreenDpi();
    const LauncherDesign design = LauncherDesignAt(dpi);
    std::printf("screen at %d dpi\n", dpi);

    stalvo::launcher::TSplash splash;
    // The main window's creation steps and timer need nothing of the system here.
    stalvo::launcher::LauncherCalls calls;
    calls.ownPath = [] { return std::string("C:\\Stalvo\\Exec\\Stalvo16.EXE"); };
    calls.changeFolder = [](const std::string&) {};
    calls.createShortcut = [](const std::string&, const std::string&) {};
    calls.startProgram = [](const std::string&, const std::string&, const std::string&, int) {
        return 0;
    };
    stalvo::launcher::TMainForm main(calls, "C:\\Stalvo\\", true);

    ExpectFrame(splash.handle(),
                {design.splashLeft, design.top, design.splashLeft + design.outerWidth,
                 design.top + design.outerHeight},
                "the splash at the screen's dpi");
    ExpectFrame(
        main.handle(),
        {design.left, design.top, design.left + design.outerWidth, design.top + design.outerHeight},
        "the main window at the screen's dpi");

    const int other = dpi == 96 ? 144 : 96;
    for (const HWND window : {splash.handle(), main.handle()}) {
        const std::string name = window == main.handle() ? "the main window" : "the splash";
        const RECT there = ChangeDpi(window, dpi, other);
        ExpectFrame(window, there, name + " after a change to " + std::to_string(other) + " dpi");
        const RECT back = ChangeDpi(window, other, dpi);
        ExpectFrame(window, back, name + " after the change back");
    }
    std::printf("%s\n", failures == 0 ? "all passed" : "some failed");
    return failures == 0 ? 0 : 1;
}
