#include "common/win32/message_box.h"

#include <cstdio>
#include <cstdlib>

#include "common/platform/platform.h"

namespace stalvo::win32 {

namespace {

UINT AutoCloseMilliseconds() {
    const char* value = std::getenv("STALVO_MESSAGE_TIMEOUT_MS");
    if (value == nullptr) {
        return 0;
    }
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    return end != value && *end == '\0' && ms > 0 && ms <= 3600000 ? static_cast<UINT>(ms) : 0;
}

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

}  // namespace

std::string ProgramTitle() {
    const std::string path = platform::OwnPath();
    const std::size_t slash = path.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void ShowStandardMessage(HWND owner, MessageKind kind, const std::string& text) {
    const std::string title = ProgramTitle();
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    const UINT ms = AutoCloseMilliseconds();
    const UINT_PTR timer = ms > 0 ? ::SetTimer(nullptr, 0, ms, CloseBoxes) : 0;
    const UINT style = kind == MessageKind::kError ? MB_ICONSTOP : 0;
    ::MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | style | MB_TASKMODAL);
    if (timer != 0) {
        ::KillTimer(nullptr, timer);
    }
}

std::string ErrorText(const std::exception& error) {
    std::string text = error.what();
    if (text.empty() || text.back() != '.') {
        text += '.';
    }
    return text;
}

}  // namespace stalvo::win32
