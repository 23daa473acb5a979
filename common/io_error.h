// The one input/output error of the system.
//
// Every failed open, positioning, read, write or close raises it with the system code and the
// runtime's message. Nothing in the core catches it: it ends the current operation and reaches
// the event boundary of the program, which shows the message in the standard error box.
//
// Beside the message the error keeps the file it concerns and what was being done to it, so
// that the boxes and the tools can tell the user which file to mend. what() stays the
// runtime's exact message ("File not found"); the file is never part of it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace stalvo {

namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;  // the folder is missing
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kNegativePosition = 131;
// A pipe, a device or a socket where a data or report file belongs. The code is one of the
// program's own (Windows keeps bit 29 of a code for applications), so that no system code
// can be taken for it.
inline constexpr int kNotRegularFile = 0x20000001;
// The data files changed during every reading of them a run made: what it read may mix two
// versions of the set, so it shows nothing (the program's own code too).
inline constexpr int kSetChanging = 0x20000002;
// A path longer than the short string that must hold it (the system's "filename or extension
// is too long").
inline constexpr int kPathTooLong = 206;
}  // namespace io_code

// What was being done when the error came.
enum class IoOperation {
    kNone,          // not known (an error made from a bare code)
    kOpen,          // opening a file for reading
    kCreate,        // creating or emptying the report file
    kRead,          // reading bytes at a position
    kSize,          // asking a file's size
    kWrite,         // writing the report file
    kClose,         // closing a file
    kChangeFolder,  // making a folder the current one
};

class IoError : public std::runtime_error {
  public:
    explicit IoError(int code, const std::string& path = {},
                     IoOperation operation = IoOperation::kNone);
    // `note` says more than the code can: why a file was not open, which limit a path broke.
    IoError(int code, const std::string& path, IoOperation operation, const std::string& note);

    int code() const noexcept { return code_; }
    // The file (or folder) as it was given to the failed call; empty when not known.
    const std::string& path() const noexcept;
    IoOperation operation() const noexcept { return operation_; }
    // What the error adds to its message and file ("not opened at start: File not found");
    // empty for most errors.
    const std::string& note() const noexcept;

    // The last part of path() ("jockey.MAP") and what comes before it ("/x/Data/", with its
    // separator). A path without a separator is all file name; an empty path gives two empty
    // strings.
    std::string fileName() const;
    std::string folder() const;

    // "open", "create", "read", "size", "write", "close", "change folder"; empty for kNone.
    static const char* OperationName(IoOperation operation);

    // "File not found", "Invalid filename", …, "Not a regular file", otherwise "I/O error %d".
    static std::string MessageFor(int code);

    // What comes before the file name of `path` ("/x/Data/" of "/x/Data/jockey.MAP"), with its
    // separator; empty for a bare name.
    static std::string FolderOf(const std::string& path);

    // Maps an errno value of a failed call on `path` to the error's code; a value shown by its
    // number alone ("I/O error 28") carries the system's words as its note ("no space left on
    // device"). ENOENT is told apart
    // by whether the folder holding `path` exists ("Invalid filename" when it does not); the
    // caller says so, as only the platform layer may ask the system (platform::ErrnoError).
    static IoError FromErrno(int errnoValue, const std::string& path, IoOperation operation,
                             bool folderExists);

  private:
    int code_;
    IoOperation operation_;
    // Shared, so that copying the error (as throwing does) cannot fail.
    std::shared_ptr<const std::string> path_;
    std::shared_ptr<const std::string> note_;
};

// The system's own words for `error`, in the case of the middle of a sentence and without a
// closing full stop: "no space left on device" ("I/O error" keeps its capitals).
std::string SystemWords(std::error_code error);

}  // namespace stalvo
