// Opening a file that must be a file on a disk: a pipe, a console or a device such as NUL in
// its place is closed again at once and refused, so that no read or write can wait on it.
#pragma once

#include <windows.h>

#include "common/platform/win32/wide_path.h"

namespace stalvo::platform {

struct RegularFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;          // the system's code of the failed open, when not notRegular
    bool notRegular = false;  // the name opened something other than a file on a disk
};

// CreateFile with the arguments given (a long path in its "\\?\" form, see SystemPath);
// `empty` empties the file once it is known to be one.
inline RegularFile OpenRegularFile(const char* path, DWORD access, DWORD share, DWORD creation,
                                   bool empty = false) {
    const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), access, share, nullptr, creation,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return RegularFile{INVALID_HANDLE_VALUE, ::GetLastError(), false};
    }
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        return RegularFile{INVALID_HANDLE_VALUE, 0, true};
    }
    if (empty && !::SetEndOfFile(handle)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        return RegularFile{INVALID_HANDLE_VALUE, error, false};
    }
    return RegularFile{handle, 0, false};
}

}  // namespace stalvo::platform
