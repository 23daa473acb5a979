// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes. Tests build their data sets into one.
#pragma once

#include <string>

namespace stalvo::datatool {

class ScratchFolder {
  public:
    // `tag` becomes part of the folder's name, to tell the folders of parallel tests apart.
    explicit ScratchFolder(const std::string& tag = "stalvo");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path, ending in the path separator, the form the file pairs are opened with.
    const std::string& path() const { return path_; }
    // `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + name; }

  private:
    std::string path_;
};

}  // namespace stalvo::datatool
