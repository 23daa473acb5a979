#include "common/platform/watch.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "common/platform/watch_events.h"
#include "common/platform/win32/wide_path.h"

namespace stalvo::platform {

namespace {

// A folder on another machine: its changes made there may never be reported here.
bool ChangesMayBeMissed(const std::wstring& folder) {
    std::vector<wchar_t> root(folder.size() + 2);
    if (!::GetVolumePathNameW(folder.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
        return true;
    }
    const UINT type = ::GetDriveTypeW(root.data());
    return type == DRIVE_REMOTE || type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR;
}

std::string Narrowed(const wchar_t* name, int length) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        ::WideCharToMultiByte(CP_ACP, 0, name, length, narrow.data(), size, nullptr, nullptr);
    }
    return narrow;
}

std::string NarrowedRecordName(std::u16string_view name) {
    const std::wstring wide(name.begin(), name.end());
    return Narrowed(wide.data(), static_cast<int>(wide.size()));
}

// The reader of the records spells their layout out; it must be this one.
static_assert(offsetof(FILE_NOTIFY_INFORMATION, FileName) == kNotifyRecordHeadSize);
static_assert(offsetof(FILE_NOTIFY_INFORMATION, FileNameLength) == 8);

constexpr DWORD kWatched = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                           FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                           FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_CREATION;

class DirectoryWatch final : public FolderWatch {
  public:
    DirectoryWatch(HANDLE folder, HANDLE event) : folder_(folder), event_(event) {}
    ~DirectoryWatch() override {
        if (pending_) {
            ::CancelIoEx(folder_, &overlapped_);
            DWORD ignored = 0;
            ::GetOverlappedResult(folder_, &overlapped_, &ignored, TRUE);
        }
        ::CloseHandle(folder_);
        ::CloseHandle(event_);
    }
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Asks for the next changes; false when the system will not report them.
    bool Arm() {
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_;
        pending_ = ::ReadDirectoryChangesW(folder_, buffer_.data(),
                                           static_cast<DWORD>(buffer_.size() * sizeof(DWORD)),
                                           FALSE, kWatched, nullptr, &overlapped_, nullptr) != 0;
        return pending_;
    }

    void Poll(FolderChanges& changes) override {
        while (!lost_) {
            DWORD got = 0;
            if (!::GetOverlappedResult(folder_, &overlapped_, &got, FALSE)) {
                if (::GetLastError() == ERROR_IO_INCOMPLETE) {
                    return;  // nothing happened
                }
                // The folder went away, or the watch broke: nothing it says can be trusted.
                pending_ = false;
                changes.all = true;
                lost_ = true;
                return;
            }
            pending_ = false;
            if (got == 0) {
                changes.all = true;  // more happened than the buffer could tell
            } else {
                Take(got, changes);
            }
            if (!Arm()) {
                changes.all = true;
                lost_ = true;
            }
        }
    }

    bool lost() const override { return lost_; }

  private:
    void Take(DWORD length, FolderChanges& changes) {
        TakeNotifyRecords(reinterpret_cast<const unsigned char*>(buffer_.data()), length,
                          NarrowedRecordName, changes);
    }

    HANDLE folder_;
    HANDLE event_;
    OVERLAPPED overlapped_{};
    bool pending_ = false;
    bool lost_ = false;
    // DWORD-aligned, as the call requires.
    std::vector<DWORD> buffer_ = std::vector<DWORD>(16384);
};

}  // namespace

std::unique_ptr<FolderWatch> WatchDiskFolder(const std::string& folder) {
    std::wstring path = SystemPath(folder.empty() ? "." : folder);
    if (ChangesMayBeMissed(path)) {
        return nullptr;
    }
    // Shared for deleting too: the folder itself may still be renamed while it is watched.
    const HANDLE handle = ::CreateFileW(
        path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr) {
        ::CloseHandle(handle);
        return nullptr;
    }
    auto watch = std::make_unique<DirectoryWatch>(handle, event);
    if (!watch->Arm()) {
        return nullptr;
    }
    return watch;
}

}  // namespace stalvo::platform
