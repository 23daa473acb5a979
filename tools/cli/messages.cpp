/*
 * Turns a path and an error code into the phrase a message shows. For a missing file or folder the
 * disk is asked again, walking down from the root, so the message names the first folder at fault.
 * Nothing is kept between calls, so the answer describes the disk when the message is made, not
 * when the call failed.
 */
#include "tools/cli/messages.h"

#include <cerrno>

#include "common/error_message.h"

namespace stalvo::cli {

namespace fs = std::filesystem;

namespace {

// A file standing where a folder should be fails a call with not_a_directory; it counts as missing
// so that FaultOnTheWay gets to name that file.
bool IsMissing(std::error_code error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

bool IsDenied(std::error_code error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

}  // namespace

std::string PathText(const fs::path& path) {
    std::string text = path.string();
    // The size test keeps "/" whole, while "/x/Data//" becomes "/x/Data".
    while (text.size() > 1 &&
           (text.back() == '/' || text.back() == fs::path::preferred_separator)) {
        text.pop_back();
    }
    return text;
}

namespace {

// The first folder on the way to `path` that is missing or is not a folder, with its fault;
// empty when every folder on the way is one.
std::string FaultOnTheWay(const fs::path& path) {
    const fs::path parent = path.parent_path();
    // From the root ("/", "C:\\"), never a drive's name alone, which names its current folder.
    fs::path folder = parent.root_path();
    for (const fs::path& part : parent.relative_path()) {
        folder /= part;
        std::error_code error;
        const fs::file_status status = fs::status(folder, error);
        // Tested before `error`, because the status of a missing path may come with an error code
        // set as well.
        if (status.type() == fs::file_type::not_found) {
            return ItemFault(PathText(folder), kFolderMissing);
        }
        if (!error && status.type() != fs::file_type::directory) {
            return ItemFault(PathText(folder), kNotAFolder);
        }
    }
    return {};
}

}  // namespace

std::string ItemFault(std::string_view item, std::string_view fault) {
    std::string text(item);
    text += ": ";
    text += fault;
    return text;
}

std::string SystemWords(std::error_code error) {
    // The qualifier is needed: a plain SystemWords here would find this function and call itself
    // without end.
    return stalvo::SystemWords(error);
}

void WriteMessage(std::ostream& stream, std::string_view program, std::string_view text) {
    std::string line(program);
    line += ": ";
    line += text;
    stream << TerminalText(line) << '\n';
}

std::error_code LastSystemError() {
    // Call it right after the failing call, since any later library call may change errno.
    return {errno, std::generic_category()};
}

std::string FileFault(const fs::path& path, std::error_code error) {
    std::error_code ignored;
    if (IsMissing(error)) {
        if (std::string onTheWay = FaultOnTheWay(path); !onTheWay.empty()) {
            return onTheWay;
        }
        return ItemFault(PathText(path), kFileMissing);
    }
    // Asked before the permission test, so that a folder is named as one even when opening it
    // failed with another code.
    if (error == std::errc::is_a_directory || fs::is_directory(path, ignored)) {
        return ItemFault(PathText(path), kNotAFile);
    }
    if (IsDenied(error)) {
        return ItemFault(PathText(path), kPermissionDenied);
    }
    return ItemFault(PathText(path), SystemWords(error));
}

std::string FolderFault(const fs::path& path, std::error_code error) {
    std::error_code statusError;
    const fs::file_status status = fs::status(path, statusError);
    if (status.type() == fs::file_type::not_found) {
        if (std::string onTheWay = FaultOnTheWay(path); !onTheWay.empty()) {
            return onTheWay;
        }
        return ItemFault(PathText(path), kFolderMissing);
    }
    if (!statusError && status.type() != fs::file_type::directory) {
        return ItemFault(PathText(path), kNotAFolder);
    }
    if (IsDenied(error) || IsDenied(statusError)) {
        return ItemFault(PathText(path), kPermissionDenied);
    }
    if (IsMissing(error)) {
        return ItemFault(PathText(path), kFolderMissing);
    }
    // Without an error from the caller, the one met by the status query is told.
    return ItemFault(PathText(path), SystemWords(error ? error : statusError));
}

}  // namespace stalvo::cli
