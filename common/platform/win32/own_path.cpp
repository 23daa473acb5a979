/*
 * Finds the path of the running program and changes the process's current folder. A path that
 * cannot be had comes back empty, while a folder that cannot be entered throws an IoError.
 */
#include <windows.h>

#include <vector>

#include "common/io_error.h"
#include "common/platform/platform.h"

namespace stalvo::platform {

std::string OwnPath() {
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        // A length equal to the buffer's size means the path was cut off.
        if (length < buffer.size()) {
            return std::string(buffer.data(), length);
        }
        // Doubling from 261 ends at 33408, the last size tried.
        if (buffer.size() >= 32768) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

void ChangeFolder(const std::string& folder) {
    if (folder.empty()) {
        throw IoError(io_code::kInvalidFilename, folder, IoOperation::kChangeFolder);
    }
    if (!::SetCurrentDirectoryA(folder.c_str())) {
        // The system's codes are the runtime's: 2 file not found, 3 path not found, 5 denied.
        throw IoError(static_cast<int>(::GetLastError()), folder, IoOperation::kChangeFolder);
    }
}

}  // namespace stalvo::platform
