// What the two systems name differently: the path separator, the characters a file's name
// starts after in a path, the viewer program's file name. Constants only, with no dependency,
// so that every layer may take them, the input/output error below this one too.
#pragma once

#include <string_view>

namespace stalvo {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
// Either slash, and a drive's colon ("C:HORSE.IDX").
inline constexpr std::string_view kNameSeparators = "\\/:";
inline constexpr std::string_view kViewerFileName = "Stalvo32.EXE";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kNameSeparators = "/";
inline constexpr std::string_view kViewerFileName = "Stalvo32";
#endif

}  // namespace stalvo
