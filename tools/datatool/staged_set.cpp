#include "tools/datatool/staged_set.h"

#include <atomic>
#include <stdexcept>

#include "common/platform/process.h"
#include "tools/cli/interrupt.h"
#include "tools/cli/messages.h"

namespace stalvo::datatool {

namespace {

namespace fs = std::filesystem;

// Each of the eight names must be free or a regular file, so that a rename onto it can succeed.
void CheckNames(const fs::path& folder) {
    for (const std::string& name : DataFileNames()) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(folder / name, error);
        if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) {
            continue;
        }
        const fs::path path = folder / name;
        if (error) {
            throw std::runtime_error(cli::FileFault(path, error) + "; nothing was changed");
        }
        throw std::runtime_error(
            cli::ItemFault(path.string(), status.type() == fs::file_type::directory
                                              ? cli::kNotAFile
                                              : cli::kNotRegular) +
            "; nothing was changed");
    }
}

// The old file kept beside the new set until the commit is over: a hard link where the file
// system has them, a copy elsewhere.
void KeepOld(const fs::path& file, const fs::path& keep) {
    std::error_code error;
    fs::create_hard_link(file, keep, error);
    if (error) {
        error.clear();
        fs::copy_file(file, keep, error);
    }
    if (error) {
        throw std::runtime_error(
            cli::ItemFault(file.string(), "no copy can be kept: " + cli::SystemWords(error)) +
            "; nothing was changed");
    }
}

// Removes the staging folder entry by entry, so that one that cannot go (a file another
// program holds, under Windows) keeps no other with it. True when the folder is gone.
bool RemoveStaging(const fs::path& staging) {
    std::error_code error;
    for (fs::directory_iterator entry(staging, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        fs::remove_all(entry->path(), ignored);
    }
    error.clear();
    fs::remove(staging, error);
    return !error && !fs::exists(staging, error);
}

}  // namespace

const std::vector<std::string>& DataFileNames() {
    static const std::vector<std::string> names = {"CHART.IDX",   "CHART.MAP",  "HORSE.IDX",
                                                   "HORSE.MAP",   "jockey.IDX", "jockey.MAP",
                                                   "trainer.IDX", "trainer.MAP"};
    return names;
}

StagedSet::StagedSet(const std::string& dataDir) : folder_(dataDir) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        throw std::runtime_error(cli::FolderFault(folder_, error));
    }
    CheckNames(folder_);
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            folder_ / (".stalvo-data-building-" + std::to_string(platform::ProcessId()) + "-" +
                       std::to_string(serial++));
        if (fs::create_directory(candidate, error)) {
            staging_ = candidate;
            return;
        }
        if (error) {
            throw std::runtime_error(
                cli::ItemFault(cli::PathText(folder_),
                               "cannot be written into: " + cli::SystemWords(error)) +
                "; nothing was changed");
        }
    }
    throw std::runtime_error(
        cli::ItemFault(cli::PathText(folder_), "no staging folder can be made in it"));
}

StagedSet::~StagedSet() {
    if (!keep_) {
        RemoveStaging(staging_);
    }
}

void StagedSet::Commit(const RenameFile& rename) {
    try {
        CommitFiles(staging_, folder_, DataFileNames(), rename);
    } catch (const StagingKept&) {
        keep_ = true;
        throw;
    } catch (const std::runtime_error& error) {
        // The old set is back; the staging folder goes now, so that the message can say so
        // should a file in it be held where nothing can remove it.
        if (!RemoveStaging(staging_)) {
            keep_ = true;
            throw std::runtime_error(std::string(error.what()) + "; the staging folder " +
                                     staging_.string() + " could not be removed");
        }
        throw;
    }
    // A signal during the moves was held until they were all done: the new set is whole, and
    // the program ends by the signal after saying so.
    if (cli::InterruptArrived()) {
        throw cli::Interrupted("interrupted after the new files were moved into place: " +
                               folder_.string() + " holds the new set, whole");
    }
}

void MoveOver(const fs::path& from, const fs::path& to, std::error_code& error) {
    platform::MoveFileOver(from, to, error);
}

void CommitFiles(const fs::path& staging, const fs::path& folder,
                 const std::vector<std::string>& names, const RenameFile& rename) {
    // An old file that another program holds so that it cannot be replaced (Windows) stops the
    // commit before anything is linked: its link could not be removed again either.
    for (const std::string& name : names) {
        std::error_code error;
        platform::CheckReplaceable(folder / name, error);
        if (error) {
            throw std::runtime_error(
                cli::ItemFault((folder / name).string(),
                               "cannot be replaced: " + cli::SystemWords(error) +
                                   " (another program holds it open)") +
                "; nothing was changed");
        }
    }
    std::vector<bool> hadOld(names.size(), false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::error_code error;
        hadOld[i] = fs::exists(folder / names[i], error);
        if (hadOld[i]) {
            KeepOld(folder / names[i], staging / (names[i] + ".old"));
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::error_code error;
        rename(staging / names[i], folder / names[i], error);
        if (!error) {
            continue;
        }
        const std::string message = cli::ItemFault(
            (folder / names[i]).string(), "cannot be replaced: " + cli::SystemWords(error));
        // Back to the old set: the old file where there was one, no file where there was none.
        bool restored = true;
        for (std::size_t j = 0; j < i; ++j) {
            std::error_code undo;
            if (hadOld[j]) {
                rename(staging / (names[j] + ".old"), folder / names[j], undo);
            } else {
                fs::remove(folder / names[j], undo);
            }
            restored = restored && !undo;
        }
        if (!restored) {
            throw StagingKept(message + "; the old files could not all be put back: they are in " +
                              staging.string());
        }
        throw std::runtime_error(message + "; the old files were kept");
    }
}

}  // namespace stalvo::datatool
