// Desktop shortcuts on Linux: a freedesktop launcher file "<title>.desktop" in the desktop folder.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "common/platform/platform.h"
#include "common/platform/posix/desktop_entry.h"

namespace stalvo::platform {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithoutClosingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return WithoutClosingSeparators(home);
    }
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return WithoutClosingSeparators(found->pw_dir);
    }
    return {};
}

// One value of user-dirs.dirs: a double-quoted text, backslash escaping the next character,
// either absolute or starting with $HOME. nullopt for anything else.
std::optional<std::string> UserDirValue(const std::string& text, const std::string& home) {
    std::size_t end = text.find_last_not_of(" \t\r");
    if (end == std::string::npos || text.front() != '"' || end == 0 || text[end] != '"') {
        return std::nullopt;
    }
    std::string value;
    for (std::size_t i = 1; i < end; ++i) {
        if (text[i] == '\\' && i + 1 < end) {
            ++i;
        } else if (text[i] == '"') {
            return std::nullopt;
        }
        value += text[i];
    }
    static const std::string kHome = "$HOME";
    if (value.compare(0, kHome.size(), kHome) == 0 &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
        return home + value.substr(kHome.size());
    }
    if (!value.empty() && value.front() == '/') {
        return value;
    }
    return std::nullopt;
}

// The folder user-dirs.dirs gives for `key` ("XDG_DESKTOP_DIR=").
std::optional<std::string> UserDirsFolder(const std::string& home, const std::string& kKey) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder =
        config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config";
    std::ifstream in(folder + "/user-dirs.dirs", std::ios::binary);
    std::optional<std::string> named;
    std::string line;
    // The file is small; a line count bound keeps a strange file (a device, say) from hanging us.
    for (int count = 0; count < 10000 && std::getline(in, line); ++count) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) {
            continue;
        }
        // As in the shell that reads this file, the last assignment counts.
        named = UserDirValue(line.substr(start + kKey.size()), home);
    }
    return named;
}

void AppendEscaped(std::string& out, const std::string& value) {
    for (char c : value) {
        if (c == '\\') {
            out += '\\';
        }
        out += c;
    }
}

// Exec's own quoting comes first (a quoted argument escapes ", `, $ and \; % is doubled), then
// the escaping of every string value (\ becomes \\).
std::string QuotedExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        } else if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    AppendEscaped(escaped, quoted);
    return escaped;
}

bool IsWritableText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x20 || lead == 0x7F) {
            return false;
        }
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned codePoint = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07u;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
            (codePoint >= 0x80 && codePoint < 0xA0)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Written beside its final name and renamed over it, so a reader never sees half a file and a
// link of that name is replaced, not followed.
void ReplaceFile(const std::string& path, const std::string& text) {
    const std::size_t slash = path.find_last_of('/');
    std::string temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const bool written = WriteAll(fd, text) && ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
    }
}

// What a desktop shows beside a launcher of one of our programs: its tooltip and the name of
// its icon in the icon theme (the install puts the icons in share/icons/hicolor).
struct ProgramLook {
    const char* fileName;
    const char* comment;
    const char* icon;
};
constexpr ProgramLook kProgramLooks[] = {
    {"Stalvo32", "Shows a horse's past performances", "stalvo32"},
    {"Stalvo16", "Starts the Stalvo viewer", "stalvo16"},
};

const ProgramLook* LookOf(const std::string& target) {
    const std::string fileName = target.substr(target.find_last_of('/') + 1);
    for (const ProgramLook& look : kProgramLooks) {
        if (fileName == look.fileName) {
            return &look;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> DesktopEntryText(const std::string& target, const std::string& title) {
    if (target.empty() || target.front() != '/' || !IsWritableText(target) ||
        !IsPlainFileName(title) || !IsWritableText(title)) {
        return std::nullopt;
    }
    const std::string folder = target.substr(0, target.find_last_of('/') + 1);
    std::string text = "[Desktop Entry]\nType=Application\nName=";
    AppendEscaped(text, title);
    if (const ProgramLook* look = LookOf(target)) {
        text += std::string("\nComment=") + look->comment + "\nIcon=" + look->icon;
    }
    // GLib looks for the program named first in Exec before it undoes the doubled %, so it
    // refuses to load a launcher whose program's path holds one. Such a path goes to env, which
    // every launcher finds and which starts the program as it is named after the undoing.
    const bool percent = target.find('%') != std::string::npos;
    text += "\nExec=" + std::string(percent ? "env " : "") + QuotedExecArgument(target) + "\nPath=";
    AppendEscaped(text, folder);
    text += "\n";
    return text;
}

std::string DesktopFolder() {
    const std::string home = HomeFolder();
    if (home.empty()) {
        return {};
    }
    const std::optional<std::string> named = UserDirsFolder(home, "XDG_DESKTOP_DIR=");
    std::string folder = WithoutClosingSeparators(named ? *named : home + "/Desktop");
    // A desktop set to the home folder means the user has none; never litter the home folder.
    if (folder == home || !IsFolder(folder)) {
        return {};
    }
    return folder;
}

std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    if (home.empty()) {
        return {};
    }
    for (const std::optional<std::string>& folder :
         {UserDirsFolder(home, "XDG_DOCUMENTS_DIR="),
          std::optional<std::string>(home + "/Documents")}) {
        if (folder && IsFolder(*folder)) {
            return WithoutClosingSeparators(*folder);
        }
    }
    return home;
}

std::string DesktopShortcutPath(const std::string& title) {
    const std::string folder = DesktopFolder();
    if (folder.empty()) {
        return {};
    }
    return folder + "/" + title + ".desktop";
}

void CreateDesktopShortcut(const std::string& target, const std::string& title) {
    const std::optional<std::string> text = DesktopEntryText(target, title);
    const std::string path = DesktopShortcutPath(title);
    if (!text || path.empty()) {
        return;
    }
    ReplaceFile(path, *text);
}

}  // namespace stalvo::platform
