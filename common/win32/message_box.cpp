#include "common/win32/message_box.h"

#include <string>

namespace stalvo::win32 {

namespace {

// A message box is a dialog of this thread: OK closes it as the user's press would.
BOOL CALLBACK PressOk(HWND window, LPARAM) {
    // A longer class name is cut to 15 characters and so can't equal the six of a dialog's class.
    char name[16] = "";
    if (::GetClassNameA(window, name, sizeof name) > 0 && std::string(name) == "#32770") {
        ::PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

void CALLBACK CloseBoxes(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), PressOk, 0);
}

void Show(HWND owner, MessageKind kind, std::string_view program, const ErrorMessage& message) {
    const StandardBox box = StandardBoxOf(program, message);
    WriteToStandardError(box.title.c_str(), message);
    const int ms = UnattendedMessageTimeoutMs();
    const UINT_PTR timer = ms > 0 ? ::SetTimer(nullptr, 0, static_cast<UINT>(ms), CloseBoxes) : 0;
    const UINT icon = kind == MessageKind::kError ? MB_ICONSTOP : 0;
    ::MessageBoxA(owner, box.OneText().c_str(), box.title.c_str(), MB_OK | icon | MB_TASKMODAL);
    if (timer != 0) {
        ::KillTimer(nullptr, timer);
    }
}

std::string& SetTitle() {
    static std::string title;
    return title;
}

}  // namespace

void SetProgramTitle(std::string title) {
    SetTitle() = std::move(title);
}

std::string ProgramTitle() {
    return SetTitle();
}

void ShowStandardMessage(HWND owner, MessageKind kind, std::string_view program,
                         const std::string& text) {
    Show(owner, kind, program, ErrorMessage{text, ""});
}

void ShowErrorBox(HWND owner, std::string_view program, const ErrorMessage& message) {
    Show(owner, MessageKind::kError, program, message);
}

}  // namespace stalvo::win32
