/*
 * Builds the paths below a profile folder by joining strings alone: no call here asks the system
 * whether a folder exists.
 */
#include "common/layout.h"

#include <initializer_list>

namespace stalvo {

namespace {

// Puts a separator before each name and none after the last, so {"QuillmereData", "Stalvo"} can
// follow a profile folder that has no closing separator.
std::string Joined(std::initializer_list<const char*> names) {
    std::string path;
    for (const char* name : names) {
        path += kPathSeparator;
        path += name;
    }
    return path;
}

}  // namespace

std::string InstallFolder(const std::string& profile) {
    return profile + Joined({"QuillmereData", "Stalvo"});
}

std::string DataFolder(const std::string& profile) {
    return InstallFolder(profile) + Joined({"Data"}) + kPathSeparator;
}

std::string ExecFolder(const std::string& profile) {
    return InstallFolder(profile) + Joined({"Exec"}) + kPathSeparator;
}

std::string ReportFilePath(const std::string& profile) {
    // ExecFolder() already ends in a separator.
    return ExecFolder(profile) + "F1Memo.txt";
}

std::string ViewerProgramRelative() {
    return std::string("Exec") + kPathSeparator + std::string(kViewerFileName);
}

std::string LegacyProgramRelative() {
    return std::string("Code") + kPathSeparator + "Ombrix.EXE";
}

}  // namespace stalvo
