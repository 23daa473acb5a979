/*
 * Builds the error for a failed file operation, whose code alone decides its message. The path and
 * the note travel beside the message, not in it. FromErrno is the way in from a system error
 * number: it maps the number to a code and adds the system's own words where the code has none.
 */
#include "common/io_error.h"

#include <cctype>
#include <cerrno>

#include "common/platform/system_names.h"

namespace stalvo {

// An empty path is stored as null. Copies of the error share the string rather than duplicate it,
// so copying needs no allocation for it.
IoError::IoError(int code, const std::string& path, IoOperation operation)
    : std::runtime_error(MessageFor(code)),
      code_(code),
      operation_(operation),
      path_(path.empty() ? nullptr : std::make_shared<const std::string>(path)) {}

IoError::IoError(int code, const std::string& path, IoOperation operation, const std::string& note)
    : IoError(code, path, operation) {
    if (!note.empty()) {
        note_ = std::make_shared<const std::string>(note);
    }
}

// Returns a reference even without a path, so the empty string has to be static and outlive the
// call.
const std::string& IoError::path() const noexcept {
    static const std::string kNoPath;
    return path_ ? *path_ : kNoPath;
}

const std::string& IoError::note() const noexcept {
    static const std::string kNoNote;
    return note_ ? *note_ : kNoNote;
}

namespace {

// Index just past the last separator, or 0 without one, so folder and file name joined give the
// path again: "data/HORSE.IDX" splits into "data/" and "HORSE.IDX", and "data/" has an empty name.
std::size_t NameStart(const std::string& path) {
    const auto slash = path.find_last_of(kNameSeparators);
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string IoError::fileName() const {
    return path().substr(NameStart(path()));
}

std::string IoError::folder() const {
    return FolderOf(path());
}

std::string IoError::FolderOf(const std::string& path) {
    return path.substr(0, NameStart(path));
}

const char* IoError::OperationName(IoOperation operation) {
    switch (operation) {
        case IoOperation::kOpen:
            return "open";
        case IoOperation::kCreate:
            return "create";
        case IoOperation::kRead:
            return "read";
        case IoOperation::kSize:
            return "size";
        case IoOperation::kWrite:
            return "write";
        case IoOperation::kClose:
            return "close";
        case IoOperation::kChangeFolder:
            return "change folder";
        case IoOperation::kNone:
            break;
    }
    return "";
}

std::string IoError::MessageFor(int code) {
    switch (code) {
        case io_code::kFileNotFound:
            return "File not found";
        case io_code::kInvalidFilename:
            return "Invalid filename";
        case io_code::kTooManyOpenFiles:
            return "Too many open files";
        case io_code::kAccessDenied:
            return "File access denied";
        case io_code::kReadBeyondEnd:
            return "Read beyond end of file";
        case io_code::kNotRegularFile:
            return "Not a regular file";
        case io_code::kPathTooLong:
            return "Path too long";
        case io_code::kSetChanging:
            return "Data files changing";
        // FromErrno recognises this fallback by its opening words, so change both together.
        default:
            return "I/O error " + std::to_string(code);
    }
}

namespace {

int CodeOfErrno(int errnoValue, bool folderExists) {
    switch (errnoValue) {
        case ENOENT:
            // ENOENT does not tell a missing file from a missing folder, so the caller has to say
            // whether the folder exists.
            return folderExists ? io_code::kFileNotFound : io_code::kInvalidFilename;
        case ENOTDIR:
        case ENAMETOOLONG:
            return io_code::kInvalidFilename;
        case EMFILE:
        case ENFILE:
            return io_code::kTooManyOpenFiles;
        case EACCES:
        case EISDIR:
        case EPERM:
        case EROFS:
            return io_code::kAccessDenied;
        default:
            return errnoValue;
    }
}

}  // namespace

IoError IoError::FromErrno(int errnoValue, const std::string& path, IoOperation operation,
                           bool folderExists) {
    const int code = CodeOfErrno(errnoValue, folderExists);
    const std::string message = MessageFor(code);
    // A note is added only when the number passed through unmapped and MessageFor had no words for
    // it; ENOENT, for one, returns here without a note.
    if (code != errnoValue || message.rfind("I/O error ", 0) != 0) {
        return IoError(code, path, operation);
    }
    // "I/O error 28" alone tells the user nothing: the note says what it is.
    return IoError(code, path, operation, SystemWords({errnoValue, std::generic_category()}));
}

std::string SystemWords(std::error_code error) {
    std::string words = error.message();
    // "No space left on device" goes on in lower case; "I/O error" keeps its capitals.
    if (words.size() > 1 && std::isupper(static_cast<unsigned char>(words[0])) &&
        std::islower(static_cast<unsigned char>(words[1]))) {
        words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    }
    // "Access is denied.\r\n" loses its line feed, carriage return and stop in turn. Words that
    // come out empty leave the error without a note.
    while (!words.empty() && (words.back() == '.' || words.back() == '\n' || words.back() == '\r' ||
                              words.back() == ' ')) {
        words.pop_back();
    }
    return words;
}

}  // namespace stalvo
