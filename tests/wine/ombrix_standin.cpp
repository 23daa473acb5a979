// Stands in for Ombrix.EXE, the older program that the launcher starts on 32-bit Windows, in
// the Windows user's run: writes how it was started (the show command it was given, its current
// folder, its command line) and whether its window came up maximised to the file named by
// STALVO_STANDIN_RECORD. The window, titled "Ombrix", stays until it is closed.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int GivenShowCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1;
}

std::string CurrentFolder() {
    char folder[MAX_PATH + 1] = "";
    const DWORD length = ::GetCurrentDirectoryA(sizeof folder, folder);
    return length < sizeof folder ? std::string(folder, length) : std::string();
}

bool Record(int showCommand, bool zoomed) {
    char path[MAX_PATH + 1] = "";
    const DWORD length = ::GetEnvironmentVariableA("STALVO_STANDIN_RECORD", path, sizeof path);
    if (length == 0 || length >= sizeof path) {
        return false;
    }
    std::FILE* file = std::fopen(path, "ab");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "show=%d\r\nfolder=%s\r\ncommand=%s\r\nmaximised=%d\r\n", showCommand,
                 CurrentFolder().c_str(), ::GetCommandLineA(), zoomed ? 1 : 0);
    return std::fclose(file) == 0;
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = "OmbrixStandIn";
    ::RegisterClassA(&windowClass);
    const HWND window =
        ::CreateWindowExA(0, "OmbrixStandIn", "Ombrix", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
    // The first ShowWindow of a process takes the show command its starter gave.
    ::ShowWindow(window, showCommand);
    if (!Record(GivenShowCommand(), ::IsZoomed(window) != FALSE)) {
        return 2;
    }
    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::DispatchMessageA(&message);
    }
    return 0;
}
