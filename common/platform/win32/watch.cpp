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

// One folder's change notifications, asked for ahead and collected without waiting.
class Listener {
  public:
    Listener() = default;
    ~Listener() {
        if (pending_) {
            ::CancelIoEx(folder_, &overlapped_);
            DWORD ignored = 0;
            ::GetOverlappedResult(folder_, &overlapped_, &ignored, TRUE);
        }
        if (folder_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(folder_);
        }
        if (event_ != nullptr) {
            ::CloseHandle(event_);
        }
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // False when the folder cannot be watched.
    bool Start(const std::wstring& folder, DWORD filter) {
        filter_ = filter;
        // Shared for deleting too: the folder itself may still be renamed while it is watched.
        folder_ = ::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                                nullptr);
        event_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        return folder_ != INVALID_HANDLE_VALUE && event_ != nullptr && Arm();
    }

    // Adds the names heard since the last call; false when the watch broke (then `all`).
    bool Collect(std::vector<std::string>& names, bool& all) {
        for (;;) {
            DWORD got = 0;
            if (!::GetOverlappedResult(folder_, &overlapped_, &got, FALSE)) {
                if (::GetLastError() == ERROR_IO_INCOMPLETE) {
                    return true;  // nothing happened
                }
                pending_ = false;
                all = true;
                return false;
            }
            pending_ = false;
            if (got == 0) {
                all = true;  // more happened than the buffer could tell
            } else {
                Take(got, names, all);
            }
            if (!Arm()) {
                all = true;
                return false;
            }
        }
    }

  private:
    bool Arm() {
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_;
        pending_ = ::ReadDirectoryChangesW(folder_, buffer_.data(),
                                           static_cast<DWORD>(buffer_.size() * sizeof(DWORD)),
                                           FALSE, filter_, nullptr, &overlapped_, nullptr) != 0;
        return pending_;
    }

    void Take(DWORD length, std::vector<std::string>& names, bool& all) {
        FolderChanges heard;
        TakeNotifyRecords(reinterpret_cast<const unsigned char*>(buffer_.data()), length,
                          NarrowedRecordName, heard);
        for (std::string& name : heard.names) {
            names.push_back(std::move(name));
        }
        all = all || heard.all;
    }

    HANDLE folder_ = INVALID_HANDLE_VALUE;
    HANDLE event_ = nullptr;
    DWORD filter_ = 0;
    OVERLAPPED overlapped_{};
    bool pending_ = false;
    // DWORD-aligned, as the call requires.
    std::vector<DWORD> buffer_ = std::vector<DWORD>(16384);
};

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                            b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// The data folder's entries, and its own name in the folder above it: Windows lets a watched
// folder be renamed and goes on watching it under its new name, while another folder may take
// its place.
class DirectoryWatch final : public FolderWatch {
  public:
    bool Start(const std::wstring& folder) {
        if (!entries_.Start(folder, kWatched)) {
            return false;
        }
        std::wstring path = folder;
        while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) {
            path.pop_back();
        }
        const std::size_t slash = path.find_last_of(L"\\/");
        if (slash != std::wstring::npos && slash + 1 < path.size()) {
            name_ = Narrowed(path.data() + slash + 1, static_cast<int>(path.size() - slash - 1));
            hasParent_ = parent_.Start(path.substr(0, slash + 1), FILE_NOTIFY_CHANGE_DIR_NAME);
        }
        return true;
    }

    void Poll(FolderChanges& changes) override {
        if (lost_) {
            return;
        }
        if (!entries_.Collect(changes.names, changes.all)) {
            lost_ = true;
        }
        if (hasParent_) {
            std::vector<std::string> above;
            bool all = false;
            const bool ok = parent_.Collect(above, all);
            for (const std::string& name : above) {
                if (SameName(name, name_)) {
                    // The data folder was renamed, removed or put in place.
                    changes.all = true;
                    lost_ = true;
                }
            }
            if (!ok) {
                hasParent_ = false;  // the folder above went: the data folder's own watch holds
            }
        }
    }

    bool lost() const override { return lost_; }

  private:
    Listener entries_;
    Listener parent_;
    std::string name_;
    bool hasParent_ = false;
    bool lost_ = false;
};

}  // namespace

std::unique_ptr<FolderWatch> WatchDiskFolder(const std::string& folder) {
    const std::wstring path = SystemPath(folder.empty() ? "." : folder);
    if (ChangesMayBeMissed(path)) {
        return nullptr;
    }
    auto watch = std::make_unique<DirectoryWatch>();
    if (!watch->Start(path)) {
        return nullptr;
    }
    return watch;
}

}  // namespace stalvo::platform
