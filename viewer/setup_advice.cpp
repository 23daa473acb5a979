/*
 * Turns an I/O error into advice on what to put where, or an empty string when the error is of
 * another type or names no path. The data folder is tried first, then the report file. Folders and
 * paths are compared as plain strings, so both sides must be spelled alike.
 */
#include "viewer/setup_advice.h"

#include "common/io_error.h"
#include "data/race_map_file.h"

namespace stalvo::viewer {

namespace {

bool WholeSetIn(const std::string& dataFolder, platform::FileOpener& files) {
    for (const std::string_view name : kDataFileNames) {
        if (!files.StampAt(dataFolder + std::string(name))) {
            return false;
        }
    }
    return true;
}

// Two short lines, the folder and then the names, so that a box shows both whole.
std::string DataFilesAdvice(const std::string& dataFolder) {
    std::string names;
    for (const std::string_view name : kDataFileNames) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return "Put the eight data files in " + dataFolder + ":\n" + names;
}

}  // namespace

std::string SetupAdvice(const std::exception& error, const std::string& dataFolder,
                        const std::string& reportPath, platform::FileOpener& files) {
    const auto* io = dynamic_cast<const IoError*>(&error);
    if (io == nullptr || io->path().empty()) {
        return "";
    }
    // The disk is asked last, and only for an error in this very folder; when the whole set is
    // there, the report file's check still gets its turn.
    if (!dataFolder.empty() && io->folder() == dataFolder && !WholeSetIn(dataFolder, files)) {
        return DataFilesAdvice(dataFolder);
    }
    if (io->path() == reportPath && io->code() == io_code::kInvalidFilename) {
        return "Make the folder " + io->folder() + ": the viewer writes its report file there.";
    }
    return "";
}

}  // namespace stalvo::viewer
