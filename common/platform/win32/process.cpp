#include "common/platform/process.h"

#include <io.h>
#include <process.h>
#include <windows.h>

namespace stalvo::platform {

int ProcessId() {
    return _getpid();
}

bool IsTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

void UseUtf8Console() {
    ::SetConsoleOutputCP(CP_UTF8);
}

namespace {

// A file that another program holds open (sharing it for deleting, as the viewer holds its
// data files) cannot be replaced by a rename, but it can itself be renamed: it is moved aside
// under a name of its own, the new file takes its name, and the old one is deleted (at once,
// or when its last holder lets go of it).
bool MoveHeldFileOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::filesystem::path aside =
        to.wstring() + L".replaced-" + std::to_wstring(::GetCurrentProcessId());
    if (!::MoveFileExW(to.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return false;
    }
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = ::GetLastError();
        ::MoveFileExW(aside.c_str(), to.c_str(), 0);
        ::SetLastError(code);
        return false;
    }
    ::DeleteFileW(aside.c_str());
    return true;
}

}  // namespace

void MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error) {
    if (::MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error.clear();
        return;
    }
    const DWORD code = ::GetLastError();
    if (code == ERROR_ACCESS_DENIED && MoveHeldFileOver(from, to)) {
        error.clear();
        return;
    }
    error = std::error_code(static_cast<int>(code), std::system_category());
}

void CheckReplaceable(const std::filesystem::path& path, std::error_code& error) {
    // Asking for delete access with every sharing allowed fails exactly when another open of
    // the file does not share delete.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        error.clear();
        return;
    }
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        error.clear();
        return;
    }
    error = std::error_code(static_cast<int>(code), std::system_category());
}

}  // namespace stalvo::platform
