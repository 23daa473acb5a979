// The one input/output error of the system.
//
// Every failed open, positioning, read, write or close raises it with the system code and the
// runtime's message. Nothing in the core catches it: it ends the current operation and reaches
// the event boundary of the program, which shows the message in the standard error box.
#pragma once

#include <stdexcept>
#include <string>

namespace stalvo {

namespace io_code {
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;  // the folder is missing
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kReadBeyondEnd = 100;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kNegativePosition = 131;
}  // namespace io_code

class IoError : public std::runtime_error {
  public:
    explicit IoError(int code);

    int code() const noexcept { return code_; }

    // "File not found", "Invalid filename", …, otherwise "I/O error %d".
    static std::string MessageFor(int code);

    // Maps an errno value of a failed call on `path` to the error's code. ENOENT is told apart
    // by whether the folder holding `path` exists ("Invalid filename" when it does not).
    static IoError FromErrno(int errnoValue, const std::string& path);

  private:
    int code_;
};

}  // namespace stalvo
