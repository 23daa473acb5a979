#include "data/data_files.h"

#include <algorithm>

#include "data/record_file.h"

namespace stalvo {

DataFiles::DataFiles(platform::FileOpener& opener, std::size_t cacheBlocks) : opener_(&opener) {
    if (cacheBlocks > 0) {
        cache_.emplace(cacheBlocks);
    }
}

DataFiles::~DataFiles() = default;

void DataFiles::WatchFolder(const std::string& folder) {
    folder_ = folder;
    folderPath_ = folder;
    // Without its closing separator, but a root ("/", "C:\") keeps it.
    while (folderPath_.size() > 1 && (folderPath_.back() == '/' || folderPath_.back() == '\\') &&
           folderPath_[folderPath_.size() - 2] != ':') {
        folderPath_.pop_back();
    }
    // Taken before the watch is set: a folder put in its place between the two is seen at the
    // next poll as one moved.
    folderStamp_ = opener_->StampAt(folderPath_);
    watch_ = opener_->Watch(folder);
    rewatch_ = false;
    // Whatever happened before the watch was set is unknown.
    for (RecordFile* file : files_) {
        file->MarkChanged();
    }
}

bool DataFiles::FolderMoved() {
    const std::optional<platform::FileStamp> now = opener_->StampAt(folderPath_);
    return now.has_value() != folderStamp_.has_value() || (now && !now->SameFileAs(*folderStamp_));
}

bool DataFiles::CheckUsedByPath(bool linkedOnly) {
    bool usedChanged = false;
    for (RecordFile* file : files_) {
        if (file->UsedInRun(run_) && (!linkedOnly || file->ThroughLink()) &&
            file->ChangedByPath()) {
            file->MarkChanged();
            usedChanged = true;
        }
    }
    return usedChanged;
}

bool DataFiles::PollChanges() {
    if (rewatch_) {
        // Since the watch was lost each file was checked by its path at its use: by its path
        // again it says whether this run read one version. A new watch then, or a try at the
        // next poll.
        const bool usedChanged = CheckUsedByPath(false);
        WatchFolder(folder_);
        rewatch_ = watch_ == nullptr;
        return usedChanged;
    }
    if (!watch_) {
        // Nothing tells of changes: what each file this run used is now, by its path, says
        // whether the run read one version of them.
        return !folder_.empty() && CheckUsedByPath(false);
    }
    changes_.names.clear();
    changes_.all = false;
    watch_->Poll(changes_);
    if (watch_->lost() || (!watch_->SeesFolderMoves() && FolderMoved())) {
        // The folder itself was moved or removed, or its path names another folder now (a
        // link switched, a folder above it moved): only a new watch on the path sees the
        // folder there. Until then each file is checked by its path.
        watch_.reset();
        rewatch_ = true;
        changes_.all = true;
    }
    // Files that are links into another folder: no watch of this folder sees them change.
    bool usedChanged = CheckUsedByPath(true);
    if (changes_.empty()) {
        return usedChanged;
    }
    for (RecordFile* file : files_) {
        const bool named =
            changes_.all || std::any_of(changes_.names.begin(), changes_.names.end(),
                                        [&](const std::string& n) { return file->IsNamed(n); });
        if (named) {
            file->MarkChanged();
            usedChanged = usedChanged || file->UsedInRun(run_);
        }
    }
    return usedChanged;
}

void DataFiles::Enrol(RecordFile* file) {
    files_.push_back(file);
}

void DataFiles::Leave(RecordFile* file) noexcept {
    std::erase(files_, file);
}

}  // namespace stalvo
