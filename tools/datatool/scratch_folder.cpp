/*
 * Builds a folder name from the tag, the process id, one clock reading and a counter shared by the
 * whole process, then lets the file system decide whether the name is free. The destructor removes
 * whatever path_ names.
 */
#include "tools/datatool/scratch_folder.h"

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace stalvo::datatool {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& tag) {
    static std::atomic<unsigned> serial{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / (tag + "-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(now) + "-" + std::to_string(serial++));
        std::error_code error;
        // For a folder that already exists this returns false, so it is not taken over; the next
        // attempt differs only in its serial number.
        if (fs::create_directory(candidate, error)) {
            path_ = candidate.string() + static_cast<char>(fs::path::preferred_separator);
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder under " +
                             fs::temp_directory_path().string());
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Tests may leave files read-only; removal needs write access to the folder only.
    fs::remove_all(path_, ignored);
}

}  // namespace stalvo::datatool
