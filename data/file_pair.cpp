/*
 * Opens and closes two files as one unit, and keeps the folder of a pair whose open was put off so
 * that Ready can open it at first use.
 */
#include "data/file_pair.h"

#include "common/io_error.h"

namespace stalvo {

void FilePair::Open(const std::string& folder) {
    // Close clears the mark, so it is saved and put back: when a step throws, the next Ready tries
    // again.
    const bool deferred = deferred_;
    Close();
    deferred_ = deferred;
    CheckFolderFits(folder);
    folder_ = folder;
    try {
        steps_(index_, map_);
    } catch (...) {
        index_.Discard();
        map_.Discard();
        throw;
    }
    open_ = true;
    deferred_ = false;
}

void FilePair::Close() {
    deferred_ = false;
    if (!open_) {
        return;
    }
    // Cleared first, so that a close that throws still leaves the pair closed.
    open_ = false;
    if (mapFirst_) {
        CloseBoth(map_, index_);
    } else {
        CloseBoth(index_, map_);
    }
}

void FilePair::Defer(const std::string& folder) {
    Close();
    folder_ = folder;
    deferred_ = true;
}

void FilePair::Ready() {
    if (open_ || !deferred_) {
        return;
    }
    try {
        Open(folder_);
    } catch (const IoError& error) {
        throw IoError(io_code::kFileNotOpen, error.path(), IoOperation::kRead,
                      std::string("not opened at start: ") + error.what());
    }
}

}  // namespace stalvo
