#include "common/platform/file.h"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "common/io_error.h"
#include "common/platform/watch.h"
#include "common/platform/win32/regular_file.h"
#include "common/platform/win32/wide_path.h"

namespace stalvo::platform {

namespace {

// The system's codes are the runtime's: 2 file not found, 3 path not found, 4 too many open
// files, 5 access denied (a sharing violation included); others are shown as "I/O error N".
IoError CodeError(DWORD code, const std::string& path, IoOperation operation) {
    // A file another program holds without sharing it is, to the user, a file the program may
    // not open: "File access denied", as for a file it has no right to.
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
        code = ERROR_ACCESS_DENIED;
    }
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
        code == ERROR_TOO_MANY_OPEN_FILES || code == ERROR_ACCESS_DENIED) {
        return IoError(static_cast<int>(code), path, operation);
    }
    // "I/O error 112" alone tells the user nothing: the note says what it is.
    return IoError(static_cast<int>(code), path, operation,
                   SystemWords({static_cast<int>(code), std::system_category()}));
}

IoError LastError(const std::string& path, IoOperation operation) {
    return CodeError(::GetLastError(), path, operation);
}

std::int64_t Ticks(DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// Times in 100-nanosecond steps since 1601 as seconds and nanoseconds.
void SplitTicks(std::int64_t ticks, std::int64_t& seconds, std::int64_t& nanoseconds) {
    seconds = ticks / 10000000;
    nanoseconds = ticks % 10000000 * 100;
}

FileStamp StampOf(HANDLE handle) noexcept {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        return {};
    }
    FileStamp stamp;
    stamp.volume = info.dwVolumeSerialNumber;
    stamp.id = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    SplitTicks(Ticks(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime),
               stamp.modifiedSeconds, stamp.modifiedNanoseconds);
    // The change time, which no program sets back, is only in the basic information.
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        SplitTicks(basic.ChangeTime.QuadPart, stamp.changedSeconds, stamp.changedNanoseconds);
    }
    return stamp;
}

// Reads and writes go in pieces a DWORD can count.
constexpr std::size_t kLargestPiece = std::size_t{1} << 30;

class DiskInputFile final : public InputFile {
  public:
    DiskInputFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    ~DiskInputFile() override {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    DiskInputFile(const DiskInputFile&) = delete;
    DiskInputFile& operator=(const DiskInputFile&) = delete;

    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
        if (handle_ == INVALID_HANDLE_VALUE) {
            throw IoError(io_code::kFileNotOpen, path_, IoOperation::kRead);
        }
        if (offset >
            static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max()) - into.size()) {
            return 0;  // no file reaches so far
        }
        std::size_t done = 0;
        while (done < into.size()) {
            const std::uint64_t at = offset + done;
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
            where.OffsetHigh = static_cast<DWORD>(at >> 32);
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min(into.size() - done, kLargestPiece));
            if (!::ReadFile(handle_, into.data() + done, want, &got, &where)) {
                if (::GetLastError() == ERROR_HANDLE_EOF) {
                    break;
                }
                throw LastError(path_, IoOperation::kRead);
            }
            if (got == 0) {
                break;
            }
            done += got;
        }
        return done;
    }

    std::uint64_t Size() const override {
        if (handle_ == INVALID_HANDLE_VALUE) {
            throw IoError(io_code::kFileNotOpen, path_, IoOperation::kSize);
        }
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(handle_, &size)) {
            throw LastError(path_, IoOperation::kSize);
        }
        return size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    }

    FileStamp Stamp() const noexcept override {
        return handle_ == INVALID_HANDLE_VALUE ? FileStamp{} : StampOf(handle_);
    }

    void Close() override {
        if (handle_ == INVALID_HANDLE_VALUE) {
            return;
        }
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!::CloseHandle(handle)) {
            throw LastError(path_, IoOperation::kClose);
        }
    }

  private:
    HANDLE handle_;
    std::string path_;
};

class DiskOpener final : public FileOpener {
  public:
    std::unique_ptr<InputFile> OpenInput(const std::string& path) override {
        // Shared for deleting too, so that a new set can be renamed over the files while the
        // viewer holds them open.
        const RegularFile opened =
            OpenRegularFile(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
        if (opened.notRegular) {
            throw IoError(io_code::kNotRegularFile, path, IoOperation::kOpen);
        }
        if (opened.handle == INVALID_HANDLE_VALUE) {
            throw CodeError(opened.error, path, IoOperation::kOpen);
        }
        const HANDLE handle = opened.handle;
        try {
            return std::make_unique<DiskInputFile>(handle, path);
        } catch (...) {
            ::CloseHandle(handle);
            throw;
        }
    }

    std::optional<FileStamp> StampAt(const std::string& path) override {
        // Opened for its attributes only, sharing everything: no other program is hindered. A
        // short path goes as it is, so that the check of a lookup allocates nothing.
        constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        const HANDLE handle =
            path.size() < MAX_PATH
                ? ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)
                : ::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return std::nullopt;
        }
        const FileStamp stamp = StampOf(handle);
        ::CloseHandle(handle);
        if (stamp == FileStamp{}) {
            return std::nullopt;
        }
        return stamp;
    }

    std::unique_ptr<FolderWatch> Watch(const std::string& folder) override {
        return WatchDiskFolder(folder);
    }
};

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

bool FolderOfPathExists(const std::string& path) {
    const std::string folder = IoError::FolderOf(path);
    const DWORD attributes =
        ::GetFileAttributesW(SystemPath(folder.empty() ? "." : folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileOpener& DiskFiles() {
    static DiskOpener opener;
    return opener;
}

OutputFile::OutputFile(const std::string& path) : path_(path) {
    // Opened as it is and emptied only once it is known to be a file on a disk.
    const RegularFile opened =
        OpenRegularFile(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, true);
    if (opened.notRegular) {
        throw IoError(io_code::kNotRegularFile, path_, IoOperation::kCreate);
    }
    if (opened.handle == INVALID_HANDLE_VALUE) {
        throw CodeError(opened.error, path_, IoOperation::kCreate);
    }
    const HANDLE handle = opened.handle;
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    open_ = true;
}

OutputFile::~OutputFile() {
    if (open_) {
        ::CloseHandle(HandleOf(handle_));
    }
}

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
    if (!open_) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kWrite);
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD want = static_cast<DWORD>(std::min(bytes.size(), kLargestPiece));
        if (!::WriteFile(HandleOf(handle_), bytes.data(), want, &written, nullptr)) {
            throw LastError(path_, IoOperation::kWrite);
        }
        if (written == 0) {
            // Nothing taken and no error: the disk is full.
            throw IoError(static_cast<int>(ERROR_DISK_FULL), path_, IoOperation::kWrite);
        }
        bytes = bytes.subspan(written);
    }
}

void OutputFile::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    if (!::CloseHandle(HandleOf(handle_))) {
        throw LastError(path_, IoOperation::kClose);
    }
}

std::string ReplacementTarget(const std::string& path) {
    // What stands there is told by opening it for reading as a data file is: a folder is
    // "File access denied", a device or a pipe is no file on a disk; nothing there is no error.
    try {
        DiskFiles().OpenInput(path)->Close();
    } catch (const IoError& error) {
        if (error.code() != io_code::kFileNotFound && error.code() != io_code::kInvalidFilename) {
            throw IoError(error.code(), path, IoOperation::kCreate, error.note());
        }
    }
    return path;
}

void MoveFileOverPath(const std::string& from, const std::string& to) {
    if (!::MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw LastError(to, IoOperation::kCreate);
    }
}

void RemoveFileQuietly(const std::string& path) noexcept {
    ::DeleteFileW(SystemPath(path).c_str());
}

}  // namespace stalvo::platform
