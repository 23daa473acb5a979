// What the two systems name and do differently, as constants: the path separator, the
// characters a file's name starts after in a path, the viewer program's file name, how file
// names compare, where the profile folder comes from, what a signal does to its handler.
// Constants only, with no dependency, so that every layer may take them, the input/output
// error below this one too.
#pragma once

#include <string_view>

namespace stalvo {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
// Either slash, and a drive's colon ("C:HORSE.IDX").
inline constexpr std::string_view kNameSeparators = "\\/:";
inline constexpr std::string_view kViewerFileName = "Stalvo32.EXE";
// A file is found by its name without regard to case, and may be reported either way.
inline constexpr bool kFileNamesIgnoreCase = true;
// No home folder stands in for an unset profile folder ("USERPROFILE").
inline constexpr bool kHomeIsProfile = false;
// A signal handler is reset to the default before it is called.
inline constexpr bool kSignalResetsHandler = true;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kNameSeparators = "/";
inline constexpr std::string_view kViewerFileName = "Stalvo32";
inline constexpr bool kFileNamesIgnoreCase = false;
// No system sets "USERPROFILE": the home folder is the profile folder.
inline constexpr bool kHomeIsProfile = true;
inline constexpr bool kSignalResetsHandler = false;
#endif

}  // namespace stalvo
