/*
 * Small process, terminal and file-moving helpers for POSIX. UseUtf8Console does nothing, and
 * CheckReplaceable reports success without looking at the path, so a failed replacement shows only
 * in MoveFileOver's error.
 */
#include "common/platform/process.h"

#include <unistd.h>

namespace stalvo::platform {

int ProcessId() {
    return static_cast<int>(::getpid());
}

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) != 0;
}

void UseUtf8Console() {}

void MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::error_code& error) {
    std::filesystem::rename(from, to, error);
}

void CheckReplaceable(const std::filesystem::path& /*path*/, std::error_code& error) {
    error.clear();
}

}  // namespace stalvo::platform
