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

void MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error) {
    if (::MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error.clear();
    } else {
        error = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
    }
}

}  // namespace stalvo::platform
