/*
 * Converts a path for the wide calls in two steps: code page to UTF-16, then, for a long path
 * only, to an absolute one with a prefix. A short relative path stays relative.
 */
#include "common/platform/win32/wide_path.h"

#include <windows.h>

#include <vector>

namespace stalvo::platform {

namespace {

std::wstring Widened(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    const int size = static_cast<int>(path.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, wide.data(), length);
    }
    return wide;
}

// The full path, "." and ".." taken out and '/' made '\': the "\\?\" form is taken literally.
std::wstring FullPath(const std::wstring& path) {
    // Without a buffer the call returns the size with the closing zero, with one the length
    // without it. If either call fails or the result does not fit, the path comes back unchanged.
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    return length == 0 || length >= buffer.size() ? path : std::wstring(buffer.data(), length);
}

}  // namespace

std::wstring SystemPath(const std::string& path) {
    std::wstring wide = Widened(path);
    // Length is counted after the conversion, and a path already prefixed never gets a second
    // prefix.
    if (wide.size() < MAX_PATH || wide.rfind(L"\\\\?\\", 0) == 0) {
        return wide;
    }
    const std::wstring full = FullPath(wide);
    if (full.rfind(L"\\\\", 0) == 0) {
        // The two leading backslashes are dropped: \\server\share\a becomes
        // \\?\UNC\server\share\a.
        return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\…
    }
    return L"\\\\?\\" + full;
}

}  // namespace stalvo::platform
