// The one temporary folder of the tests: fresh and empty, under the system's temporary folder,
// removed with everything in it when the object goes, also where a test took permissions away.
// Header-only, so that the tests cross-built for Windows can use it as well.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/portable.h"

namespace stalvo::test {

class ScratchFolder {
  public:
    // `tag` begins the folder's name, to tell the folders of parallel tests apart.
    explicit ScratchFolder(const std::string& tag = "stalvo")
        : folder_(MakeFreshTempFolder(tag + "-")),
          path_(folder_.string() + static_cast<char>(std::filesystem::path::preferred_separator)) {}
    ~ScratchFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        // Permissions a test took away must not stop the clean-up.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(folder_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_symlink(ignored)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path ending in the separator, the form the data file pairs are opened with.
    const std::string& path() const { return path_; }
    // The folder as a file-system path, without the separator.
    const std::filesystem::path& folder() const { return folder_; }
    // `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + name; }
    // A sub-folder, created, ending in the separator.
    std::string Sub(const std::string& name) const {
        std::filesystem::create_directories(folder_ / name);
        return path_ + name + static_cast<char>(std::filesystem::path::preferred_separator);
    }

  private:
    std::filesystem::path folder_;
    std::string path_;
};

}  // namespace stalvo::test
