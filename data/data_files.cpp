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
    watch_ = opener_->Watch(folder);
    rewatch_ = false;
    // Whatever happened before the watch was set is unknown.
    for (RecordFile* file : files_) {
        file->MarkChanged();
    }
}

bool DataFiles::PollChanges() {
    if (rewatch_) {
        WatchFolder(folder_);
        rewatch_ = watch_ == nullptr;
        return !files_.empty();
    }
    if (!watch_) {
        return false;
    }
    changes_.names.clear();
    changes_.all = false;
    watch_->Poll(changes_);
    if (watch_->lost()) {
        // The folder itself was moved or removed: another may take its place, which only a new
        // watch on the path sees. Until then each file is checked by its path.
        watch_.reset();
        rewatch_ = true;
    }
    if (changes_.empty()) {
        return false;
    }
    bool usedChanged = false;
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
