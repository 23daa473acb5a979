// Data files held in memory behind the file interface, for the fuzzers and tests that read a
// whole data set many thousand times a second: no byte of it touches a disk.
//
// A path names a file as a folder entry does; the file itself (its bytes and its stamp) is
// shared by every InputFile opened on it. Put() at a path that holds a file puts a new file
// there, as renaming another file over it would: files opened before keep the old bytes.
// A watch on a folder hears of each Put() and Remove() there, as a folder's watch on disk does.
// Files are opened as on disk: a path with no file gives "File not found" when its folder holds
// other files (or was made), "Invalid filename" when the folder is unknown.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "common/platform/file.h"

namespace stalvo::platform {

class MemoryFiles final : public FileOpener {
  public:
    MemoryFiles() = default;
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;

    // Makes the folder (the path up to and with its last separator) known without files.
    void MakeFolder(const std::string& folder);
    // A new file at `path` holding `bytes`; its folder becomes known.
    void Put(const std::string& path, std::string bytes);
    // Takes the file away from the path; files open on it still read it.
    void Remove(const std::string& path);

    std::unique_ptr<InputFile> OpenInput(const std::string& path) override;
    std::optional<FileStamp> StampAt(const std::string& path) override;
    // A watch told of every Put() and Remove() in the folder while it lives.
    std::unique_ptr<FolderWatch> Watch(const std::string& folder) override;

    struct Contents;
    struct Watchers;

  private:
    void Tell(const std::string& path);

    std::map<std::string, std::shared_ptr<Contents>, std::less<>> files_;
    std::shared_ptr<Watchers> watchers_;
    std::set<std::string, std::less<>> folders_;
    std::uint64_t lastId_ = 0;
};

}  // namespace stalvo::platform
