#include "common/win32/message_box.h"

#include "common/platform/platform.h"

namespace stalvo::win32 {

namespace {

// A message box is a dialog of this thread: OK closes it as the user's press would.
BOOL CALLBACK PressOk(HWND window, LPARAM) {
    char name[16] = "";
    if (::GetClassNameA(window, name, sizeof name) > 0 && std::string(name) == "#32770") {
        ::PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

void CALLBACK CloseBoxes(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), PressOk, 0);
}

void Show(HWND owner, MessageKind kind, const std::string& text) {
    const int ms = UnattendedMessageTimeoutMs();
    const UINT_PTR timer = ms > 0 ? ::SetTimer(nullptr, 0, static_cast<UINT>(ms), CloseBoxes) : 0;
    const UINT icon = kind == MessageKind::kError ? MB_ICONSTOP : 0;
    ::MessageBoxA(owner, text.c_str(), ProgramTitle().c_str(), MB_OK | icon | MB_TASKMODAL);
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
    if (!SetTitle().empty()) {
        return SetTitle();
    }
    const std::string path = platform::OwnPath();
    const std::size_t slash = path.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void ShowStandardMessage(HWND owner, MessageKind kind, const std::string& text) {
    WriteToStandardError(ProgramTitle().c_str(), ErrorMessage{text, ""});
    Show(owner, kind, text);
}

void ShowErrorBox(HWND owner, const ErrorMessage& message) {
    WriteToStandardError(ProgramTitle().c_str(), message);
    // The message, a blank line, the file, and the advice on the line below it.
    std::string text = message.text;
    if (!message.detail.empty()) {
        text += "\n\n" + message.detail;
    }
    if (!message.advice.empty()) {
        text += (message.detail.empty() ? "\n\n" : "\n") + message.advice;
    }
    Show(owner, MessageKind::kError, text);
}

}  // namespace stalvo::win32
