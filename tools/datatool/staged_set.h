// Replacing the eight files of a data set as a whole.
//
// The new files are written into a staging folder inside the data folder (same file system, so
// that moving a file is a rename), ".stalvo-data-building-<process>-<n>". Before anything is
// written, each of the eight names in the data folder must be free or a regular file. When all
// eight are complete and flushed to disk, every old file is linked into the staging folder as
// "<name>.old", then the new files are renamed over the old ones, one by one. A rename that
// fails puts back every file moved before it. The staging folder goes on every way out.
//
// What a crash (power loss, kill -9) at each step leaves in the data folder:
// - checking the source, computing keys: nothing has changed.
// - writing the staging folder, linking the old files: the old set, whole, and the staging folder.
// - during the eight renames (microseconds): the files renamed so far are new, the others old;
//   the staging folder holds the rest of the new set and "<name>.old" of every old file.
// - after the last rename: the new set, whole, and the staging folder with the old files.
// A later build does not remove a staging folder left by a crash; it may be deleted by hand.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace stalvo::datatool {

// The eight file names, in the order they are written and moved.
const std::vector<std::string>& DataFileNames();

// One rename, replacing `to` if it exists (a seam for tests that make a rename fail).
using RenameFile = std::function<void(const std::filesystem::path& from,
                                      const std::filesystem::path& to, std::error_code& error)>;
void MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
              std::error_code& error);

class StagedSet {
  public:
    // Creates `dataDir` when missing and the staging folder inside it. Throws
    // std::runtime_error when one of the eight names is taken by something other than a file,
    // or the folder cannot be written.
    explicit StagedSet(const std::string& dataDir);
    ~StagedSet();
    StagedSet(const StagedSet&) = delete;
    StagedSet& operator=(const StagedSet&) = delete;

    // Where the new file `name` is written.
    std::filesystem::path Staged(const std::string& name) const { return staging_ / name; }

    // Moves the eight staged files into the data folder, all or none, with `rename`.
    void Commit(const RenameFile& rename = MoveOver);

  private:
    std::filesystem::path folder_;
    std::filesystem::path staging_;
    bool keep_ = false;
};

// A failed commit that could not put every old file back: the staging folder, which holds
// them, stays.
class StagingKept : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The commit of StagedSet with the rename given: links the old files into `staging` as
// "<name>.old", renames staging/<name> to folder/<name> for every name, and on a failed rename
// puts back what was moved before it and throws std::runtime_error (StagingKept when putting
// back failed too).
void CommitFiles(const std::filesystem::path& staging, const std::filesystem::path& folder,
                 const std::vector<std::string>& names, const RenameFile& rename);

}  // namespace stalvo::datatool
