#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "common/platform/platform.h"

namespace stalvo::platform {

std::optional<std::string> EnvironmentValue(const char* name) {
    char buffer[256];
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = ::GetEnvironmentVariableA(name, buffer, sizeof buffer);
    if (length == 0) {
        if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            return std::nullopt;
        }
        return std::string();
    }
    if (length < sizeof buffer) {
        return std::string(buffer, length);
    }
    // Too long for the buffer: the call gave the size it needs. The whole value is returned, so
    // that the caller decides what a value that does not fit means.
    std::vector<char> whole(length);
    const DWORD again = ::GetEnvironmentVariableA(name, whole.data(), length);
    if (again == 0 || again >= length) {
        return std::nullopt;
    }
    return std::string(whole.data(), again);
}

bool QueryWow64() {
#if defined(_WIN64)
    // A 64-bit program runs on 64-bit Windows only; IsWow64Process would say false here.
    return true;
#else
    using IsWow64ProcessCall = BOOL(WINAPI*)(HANDLE, PBOOL);
    const HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    if (kernel == nullptr) {
        return false;
    }
    const FARPROC entry = ::GetProcAddress(kernel, "IsWow64Process");
    if (entry == nullptr) {
        return false;
    }
    IsWow64ProcessCall isWow64Process;
    static_assert(sizeof isWow64Process == sizeof entry);
    std::memcpy(&isWow64Process, &entry, sizeof entry);
    BOOL flag = FALSE;
    return isWow64Process(::GetCurrentProcess(), &flag) && flag != FALSE;
#endif
}

// The process heap gives back whole free pages by itself; compacting it joins what is left.
void ReturnFreedMemory() {
    ::HeapCompact(::GetProcessHeap(), 0);
}

void TuneAllocatorForShortRun() {}

std::tm LocalTimeOf(std::time_t now) {
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

void UseBinaryMode(std::FILE* stream) {
    ::_setmode(::_fileno(stream), _O_BINARY);
}

bool SyncToDisk(std::FILE* file) {
    return ::_commit(::_fileno(file)) == 0;
}

}  // namespace stalvo::platform
