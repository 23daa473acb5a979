// The words of the tools' messages. Every message of stalvo-data and stalvo-report has one
// form,
//
//     <tool>: <file or item>: <what is wrong>
//
// (the item left out when the message is about the command line as a whole), and each fault
// of a file or folder is said in one way, whichever tool or call meets it:
//
//     the file is missing        nothing of that name (a folder on the way is there)
//     the folder is missing      the folder, or one on its way, is not there
//     not a folder               a file stands where a folder must be
//     a folder, not a file       a folder stands where a file must be
//     not a regular file         a pipe, a device or a socket stands where a file must be
//     permission denied          the file or folder may not be read or written
//
// Any other failure of the system is said in the system's own words ("no space left on
// device"). docs/tools.md carries the same table.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "common/io_error.h"

namespace stalvo::cli {

inline constexpr std::string_view kFileMissing = "the file is missing";
inline constexpr std::string_view kFolderMissing = "the folder is missing";
inline constexpr std::string_view kNotAFolder = "not a folder";
inline constexpr std::string_view kNotAFile = "a folder, not a file";
inline constexpr std::string_view kNotRegular = "not a regular file";
inline constexpr std::string_view kPermissionDenied = "permission denied";

// A path as a message names it: as given, without a separator at its end (a root keeps it).
std::string PathText(const std::filesystem::path& path);

// "<item>: <fault>".
std::string ItemFault(std::string_view item, std::string_view fault);

// A call on the file `path` failed with `error`: "<item>: <fault>" in the words above. The file
// system is asked again, so that a folder on the way that is missing or is a file is named
// instead of the file.
std::string FileFault(const std::filesystem::path& path, std::error_code error);
// The same for a call on the folder `path` (a folder to read or to write into).
std::string FolderFault(const std::filesystem::path& path, std::error_code error);

// "<program>: <text>" and its line end, in the form a terminal may show (TerminalText of
// common/error_message.h: control bytes escaped, a huge text cut in its middle). Every message
// of the tools is written through it.
void WriteMessage(std::ostream& stream, std::string_view program, std::string_view text);

// The error of the last failed C library call (errno) as an error code.
std::error_code LastSystemError();

// The system's own words for `error`, in the case of the rest of the message ("no space left
// on device").
std::string SystemWords(std::error_code error);

}  // namespace stalvo::cli
