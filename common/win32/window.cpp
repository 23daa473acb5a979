#include "common/win32/window.h"

#include <objbase.h>

#include <exception>

#include "common/win32/message_box.h"
#include "common/win32/program_resources.h"

namespace stalvo::win32 {

namespace {

// The program's own icon at the size the system asks for; null in a program without one.
HICON ProgramIcon(int widthMetric, int heightMetric) {
    // LR_SHARED leaves the icon to the system, so nobody here destroys it.
    return static_cast<HICON>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(STALVO_PROGRAM_ICON), IMAGE_ICON,
                     ::GetSystemMetrics(widthMetric), ::GetSystemMetrics(heightMetric), LR_SHARED));
}

// The title bar shows the small icon, the task switcher the big one.
void SetProgramIcons(HWND window) {
    if (const HICON smallIcon = ProgramIcon(SM_CXSMICON, SM_CYSMICON)) {
        ::SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    }
    if (const HICON bigIcon = ProgramIcon(SM_CXICON, SM_CYICON)) {
        ::SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    }
}

}  // namespace

Window::~Window() {
    // The user data is cleared first: DestroyWindow sends more messages, and by now the derived
    // part that would handle them is gone.
    if (handle_ != nullptr) {
        ::SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
        ::DestroyWindow(handle_);
    }
}

void Window::Create(const char* className, DWORD style, DWORD extendedStyle,
                    const WindowPlace& place, HWND owner) {
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA known{};
    known.cbSize = sizeof known;
    // Registering a class name twice fails, so a later window of the same name uses the class as
    // it was first registered.
    if (!::GetClassInfoExA(instance, className, &known)) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = className;
        ::RegisterClassExA(&windowClass);
    }
    // Messages arrive before this call returns, which is why Procedure sets handle_ and not this
    // function.
    const HWND made = ::CreateWindowExA(extendedStyle, className, "", style, place.left, place.top,
                                        place.width, place.height, owner, nullptr, instance, this);
    if (made != nullptr && (style & WS_CHILD) == 0) {
        SetProgramIcons(made);
    }
}

LRESULT Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT Window::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<Window*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->handle_ = window;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr) {
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    // The event boundary: an error ends this event only.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        ShowErrorBox(window, ProgramTitle(), ErrorMessageFor(error));
        return 0;
    }
}

ComApartment::ComApartment()
    : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
    // Only a successful CoInitializeEx is balanced, including one that found COM already
    // initialised on this thread.
    if (initialised_) {
        ::CoUninitialize();
    }
}

int RunMessageLoop(const std::function<bool(const MSG&)>& taken) {
    MSG message{};
    // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (taken && taken(message)) {
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

bool InClient(HWND window, LPARAM point) {
    RECT client{};
    ::GetClientRect(window, &client);
    const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    return ::PtInRect(&client, at) != FALSE;
}

SIZE OuterSizeFor(int width, int height, DWORD style, DWORD extendedStyle) {
    // The frame grows outwards, so left and top turn negative: a client area of 300 by 200 with
    // borders of 8 and a top of 31 becomes -8, -31, 308, 208, hence 316 by 239.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace stalvo::win32
