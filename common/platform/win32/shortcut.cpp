// Desktop shortcuts on Windows: a shell link in the desktop folder that the registry names.
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <stdexcept>
#include <vector>

#include "common/platform/platform.h"

namespace stalvo::platform {

namespace {

std::string SystemErrorText(HRESULT code) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) {
        ::LocalFree(text);
    }
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    if (message.empty()) {
        char number[32];
        ::wsprintfA(number, "0x%08lX", static_cast<unsigned long>(code));
        message = std::string("System error ") + number;
    }
    return message;
}

// A value of the user's shell folders ("Desktop", "Personal"). Read only: the key is never
// made, so a missing one leaves the registry as it was.
std::string ShellFolder(const char* name) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER,
                        "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                        KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    std::vector<char> buffer(32768, '\0');
    DWORD size = static_cast<DWORD>(buffer.size() - 1);
    DWORD type = 0;
    const LONG result = ::RegQueryValueExA(key, name, nullptr, &type,
                                           reinterpret_cast<BYTE*>(buffer.data()), &size);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    // The stored text need not end in a zero; it ends at the first one or at its size.
    const std::string value(buffer.data(), size < buffer.size() ? size : buffer.size() - 1);
    return value.substr(0, value.find('\0'));
}

std::string DesktopFolder() {
    return ShellFolder("Desktop");
}

std::string FolderPart(const std::string& target) {
    const std::size_t last = target.find_last_of("\\:");
    return last == std::string::npos ? std::string() : target.substr(0, last + 1);
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              length);
    }
    return wide;
}

template <typename Interface>
struct Released {
    Interface* pointer = nullptr;
    ~Released() {
        if (pointer != nullptr) {
            pointer->Release();
        }
    }
};

}  // namespace

std::string DocumentsFolder() {
    std::string folder = ShellFolder("Personal");
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    const DWORD attributes =
        folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return folder;
    }
    return {};
}

std::string DesktopShortcutPath(const std::string& title) {
    const std::string desktop = DesktopFolder();
    if (desktop.empty()) {
        return {};
    }
    return desktop + "\\" + title + ".lnk";
}

void CreateDesktopShortcut(const std::string& target, const std::string& title) {
    // A shortcut holds a path of fewer than MAX_PATH characters; a longer target would be kept
    // as a path that names something else. No shortcut then, as when its file cannot be saved.
    if (target.size() >= MAX_PATH) {
        return;
    }
    Released<IShellLinkA> link;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkA, reinterpret_cast<void**>(&link.pointer));
    if (FAILED(result) || link.pointer == nullptr) {
        throw std::runtime_error(SystemErrorText(result));
    }
    Released<IPersistFile> file;
    result =
        link.pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer));
    if (FAILED(result) || file.pointer == nullptr) {
        throw std::runtime_error(SystemErrorText(result));
    }
    link.pointer->SetPath(target.c_str());
    link.pointer->SetWorkingDirectory(FolderPart(target).c_str());
    // The program's own icon, the first in its file.
    link.pointer->SetIconLocation(target.c_str(), 0);

    // No desktop folder known: no file at all (never one at the root of the drive).
    const std::string path = DesktopShortcutPath(title);
    if (path.empty()) {
        return;
    }
    // A save that fails (folder missing, name not allowed) passes silently.
    file.pointer->Save(Wide(path).c_str(), FALSE);
}

}  // namespace stalvo::platform
