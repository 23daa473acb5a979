// The folder layout below the user's profile folder.
#pragma once

#include <string>

#include "common/platform/system_names.h"

namespace stalvo {

// P + "\QuillmereData\Stalvo" (with the platform's separator).
std::string InstallFolder(const std::string& profile);
// P + "\QuillmereData\Stalvo\Data\" — ends in a separator.
std::string DataFolder(const std::string& profile);
// P + "\QuillmereData\Stalvo\Exec\" — ends in a separator.
std::string ExecFolder(const std::string& profile);
// P + "\QuillmereData\Stalvo\Exec\F1Memo.txt".
std::string ReportFilePath(const std::string& profile);
// Relative to the install folder: "Exec\Stalvo32.EXE" on Windows, "Exec/Stalvo32" on Linux.
std::string ViewerProgramRelative();
// Relative to the install folder: "Code\Ombrix.EXE".
std::string LegacyProgramRelative();
// The capacity of the viewer's short string for the data folder; a longer folder is an error,
// never cut.
inline constexpr std::size_t kDataFolderCapacity = 255;

}  // namespace stalvo
