#include "tools/cli/io_error_text.h"

#include <filesystem>
#include <system_error>

#include "tools/cli/messages.h"

namespace stalvo::cli {

namespace fs = std::filesystem;

namespace {

std::string Described(const IoError& error) {
    const fs::path path(error.path());
    const std::string shown = error.path().empty() ? std::string("the data") : error.path();
    switch (error.code()) {
        case io_code::kFileNotFound:
            return FileFault(path, std::make_error_code(std::errc::no_such_file_or_directory));
        case io_code::kInvalidFilename: {
            // The folder is missing or is a file; a folder that is there leaves the name itself.
            const std::string folder = error.folder();
            if (folder.empty()) {
                return ItemFault(shown, "not a valid file name");
            }
            std::error_code ignored;
            if (fs::is_directory(folder, ignored)) {
                return ItemFault(shown, "not a valid file name");
            }
            return FolderFault(folder, std::make_error_code(std::errc::no_such_file_or_directory));
        }
        case io_code::kAccessDenied:
            return FileFault(path, std::make_error_code(std::errc::permission_denied));
        case io_code::kTooManyOpenFiles:
            return ItemFault(shown, "too many open files");
        case io_code::kReadBeyondEnd:
            return ItemFault(shown, "the file ends before the record read");
        case io_code::kNotRegularFile:
            // A folder, a pipe, a device or a socket where a data file or the report belongs.
            if (std::error_code ignored; fs::is_directory(path, ignored)) {
                return ItemFault(PathText(path), kNotAFile);
            }
            return ItemFault(shown, kNotRegular);
        case io_code::kFileNotOpen:
            return ItemFault(shown, "the file is not open");
        case io_code::kPathTooLong:
            return ItemFault(shown, "the path is too long");
        case io_code::kSetChanging:
            return ItemFault(shown, "the data files changed while they were read");
        default:
            // Any other code is the system's own (errno on Linux, the error code on Windows).
            return ItemFault(shown, SystemWords({error.code(), std::system_category()}));
    }
}

}  // namespace

std::string IoErrorText(const IoError& error) {
    const std::string described = Described(error);
    // The system's words are the message already when the code is the system's own.
    if (error.note().empty() || described.ends_with(": " + error.note())) {
        return described;
    }
    return described + " (" + error.note() + ")";
}

}  // namespace stalvo::cli
