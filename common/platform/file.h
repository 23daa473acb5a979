// File access of the programs: data files opened for reading by position, and the report file
// written from the start. Nothing above the platform layer calls the operating system for a
// file; whoever reads a data set takes a FileOpener, so that the files may as well be held in
// memory (the fuzzers read whole data sets without a disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/io_error.h"

namespace stalvo::platform {

// Whether the folder that holds `path` exists (the current folder for a bare name). A file
// missing from a folder that is there is "File not found"; one whose folder is missing is
// "Invalid filename".
bool FolderOfPathExists(const std::string& path);

// The IoError of a runtime call on `path` that failed with `errnoValue`; only a missing file
// makes it look at the folder.
IoError ErrnoError(int errnoValue, const std::string& path,
                   IoOperation operation = IoOperation::kNone);

// What a file's status says about its contents: another value than before means the file was
// written, cut, extended or replaced since. Linux: device, inode, size, modification and
// status-change time to the nanosecond. Windows: volume serial number, file index, size,
// last-write and change time. The change time cannot be set back by a program, so a file
// rewritten with its old size and modification time put back still gets a new stamp.
// All zero when the status cannot be had.
struct FileStamp {
    std::uint64_t volume = 0;
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
    // The same file (volume and id), whatever was done to its contents.
    bool SameFileAs(const FileStamp& other) const {
        return volume == other.volume && id == other.id;
    }
};

class FolderWatch;

// A file open for reading only.
class InputFile {
  public:
    virtual ~InputFile() = default;

    // Reads up to into.size() bytes from `offset` and returns how many it read: fewer only
    // where the file ends, 0 at or past its end. A failure throws IoError (operation read).
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
    // The file's size now; a failure throws IoError (operation size).
    virtual std::uint64_t Size() const = 0;
    virtual FileStamp Stamp() const noexcept = 0;
    // The stamp the file had when it was opened (for a file that was looked at as it was
    // opened, without asking the system again).
    virtual FileStamp OpenedStamp() const noexcept { return Stamp(); }
    // True when the path it was opened by is a link to a file elsewhere: a watch of the
    // path's folder does not see what is done to that file, so it is checked by its path.
    virtual bool ThroughLink() const noexcept { return false; }
    // Releases the file; a failure reported by the system throws IoError (operation close),
    // the file is released either way. Every other call fails after it.
    virtual void Close() = 0;
};

class FileOpener {
  public:
    virtual ~FileOpener() = default;
    // Opens an existing file for reading only; others may read and write it meanwhile.
    // A failure throws IoError with the path and operation open.
    virtual std::unique_ptr<InputFile> OpenInput(const std::string& path) = 0;
    // The stamp of the file the path names now, without keeping it open; nullopt when no file
    // can be found there.
    virtual std::optional<FileStamp> StampAt(const std::string& path) = 0;
    // A watch on the entries of `folder` (see watch.h); nullptr when changes there cannot be
    // watched, and each file must be checked by its path instead.
    virtual std::unique_ptr<FolderWatch> Watch(const std::string& folder) = 0;
};

// The files on disk.
FileOpener& DiskFiles();

// The report file: created, or emptied when it exists; others may read it while it is open.
// Bytes go to the file as they are, without line-end translation.
class OutputFile {
  public:
    explicit OutputFile(const std::string& path);  // throws IoError (operation create)
    ~OutputFile();                                 // closes without reporting a failure
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes all the bytes; throws IoError (operation write), a full disk included.
    void Write(std::span<const std::uint8_t> bytes);
    // Throws IoError (operation close); the file is released either way. Closing twice does
    // nothing.
    void Close();
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::intptr_t handle_ = 0;  // the descriptor or the handle
    bool open_ = false;
};

// Renames the file `from` to `to`, replacing a file at `to` in one step: whoever opens `to` finds
// the old file or the new one, never a part. Throws IoError for `to` (operation create).
void MoveFileOverPath(const std::string& from, const std::string& to);

// The file a replacement of `path` must go over: on Linux the file a link at `path` leads to
// (so that the link stays a link), else `path` itself. Throws IoError (operation create) when
// what stands there is no file: a folder ("File access denied"), a pipe, a device or a socket
// (kNotRegularFile), refused from its status alone. One status call for a path that is no link.
std::string ReplacementTarget(const std::string& path);

// Removes the file at `path` when it can; a file left behind is no error to anyone.
void RemoveFileQuietly(const std::string& path) noexcept;

}  // namespace stalvo::platform
