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

// Sized by the system's answer: the build folder, and so these paths, may lie deep.
std::string CurrentFolder() {
    const DWORD needed = ::GetCurrentDirectoryA(0, nullptr);
    std::string folder(needed, '\0');
    const DWORD length = needed == 0 ? 0 : ::GetCurrentDirectoryA(needed, folder.data());
    return length > 0 && length < needed ? folder.substr(0, length) : std::string();
}

std::string RecordPath() {
    const DWORD needed = ::GetEnvironmentVariableA("STALVO_STANDIN_RECORD", nullptr, 0);
    std::string path(needed, '\0');
    const DWORD length =
        needed == 0 ? 0 : ::GetEnvironmentVariableA("STALVO_STANDIN_RECORD", path.data(), needed);
    return length > 0 && length < needed ? path.substr(0, length) : std::string();
}

bool Record(int showCommand, bool zoomed) {
    const std::string path = RecordPath();
    if (path.empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "ab");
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
