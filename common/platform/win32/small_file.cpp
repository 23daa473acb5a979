/*
 * Reads the start of a small file into memory, and replaces a file's whole content by way of a
 * second file beside it. Both functions hold their handle in a guard that closes it on each
 * return. The new content is written, flushed and closed under a ".new" name and takes the real
 * name last, so a failed write leaves the old file as it was. Callers learn of a failure from the
 * return value alone.
 */
#include "common/platform/small_file.h"

#include <windows.h>

#include "common/platform/win32/regular_file.h"

namespace stalvo::platform {

namespace {

// A handle closed on every way out.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    // The member is cleared before the handle is closed, so the destructor cannot close it again.
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle != INVALID_HANDLE_VALUE && ::CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

}  // namespace

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit) {
    // Only a file on a disk is read: a pipe or a device in its place must not hang the window.
    Handle file(OpenRegularFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                OPEN_EXISTING)
                    .handle);
    if (file.get() == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string bytes(limit, '\0');
    std::size_t got = 0;
    // A read may deliver less than asked, and zero bytes mean the end: with a limit of 100 and a
    // file of 30, the reads give 30 and 0, and the string is cut to 30.
    while (got < limit) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(limit - got);
        if (!::ReadFile(file.get(), bytes.data() + got, want, &n, nullptr)) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes) {
    const std::string fresh = path + ".new";
    // A ".new" file left by an earlier run is taken over and emptied, so none of its bytes can
    // trail shorter content.
    Handle file(OpenRegularFile(fresh.c_str(), GENERIC_WRITE, 0, OPEN_ALWAYS, true).handle);
    if (file.get() == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool whole = true;
    while (whole && !bytes.empty()) {
        DWORD written = 0;
        whole = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                            nullptr) &&
                written > 0;
        bytes.remove_prefix(written);
    }
    whole = whole && ::FlushFileBuffers(file.get());
    // Closed before the rename or the clean-up, which an open handle would refuse.
    whole = file.Close() && whole;
    if (!whole || !::MoveFileExA(fresh.c_str(), path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(fresh.c_str());
        return false;
    }
    return true;
}

}  // namespace stalvo::platform
