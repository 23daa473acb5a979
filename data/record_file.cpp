#include "data/record_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/io_error.h"
#include "data/data_files.h"

namespace stalvo {

void CheckFolderFits(const std::string& folder) {
    if (folder.size() > kFolderCapacity) {
        throw IoError(io_code::kPathTooLong, folder, IoOperation::kOpen,
                      "a data folder may be at most " + std::to_string(kFolderCapacity) +
                          " characters long, this one has " + std::to_string(folder.size()));
    }
}

void CloseBoth(RecordFile& first, RecordFile& second) {
    try {
        first.Close();
    } catch (...) {
        second.Discard();
        throw;
    }
    second.Close();
}

RecordFile::~RecordFile() {
    Discard();
}

void RecordFile::Open(const std::string& path, std::size_t recordSize) {
    Discard();
    platform::FileOpener& opener = files_ ? files_->opener() : platform::DiskFiles();
    file_ = opener.OpenInput(path);
    recordSize_ = recordSize;
    path_ = path;
    reads_ = 0;
    systemReads_ = 0;
    if (BlockCache* cache = Cache()) {
        key_ = cache->NewFileKey();
        stamp_ = file_->Stamp();
        checkedRun_ = files_->run();
    }
}

void RecordFile::DropBlocks() noexcept {
    if (BlockCache* cache = Cache(); cache != nullptr && key_ != 0) {
        cache->Drop(key_);
        key_ = 0;
    }
}

void RecordFile::Close() {
    if (!file_) {
        return;
    }
    DropBlocks();
    const std::unique_ptr<platform::InputFile> file = std::move(file_);
    file->Close();
}

void RecordFile::Discard() noexcept {
    DropBlocks();
    file_.reset();
}

void RecordFile::CheckStamp() {
    checkedRun_ = files_->run();
    if (const Stamp now = file_->Stamp(); now != stamp_) {
        DropBlocks();
        key_ = Cache()->NewFileKey();
        stamp_ = now;
    }
}

void RecordFile::Read(std::int64_t n, MutableBytes into) {
    ++reads_;
    if (readLog_ != nullptr) {
        readLog_->push_back(n);
    }
    if (!file_) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kRead);
    }
    if (n < 0) {
        throw IoError(io_code::kNegativePosition, path_, IoOperation::kRead);
    }
    CheckRange(into.size(), 0, recordSize_);
    const auto size = static_cast<std::int64_t>(recordSize_);
    if (size > 0 && n > std::numeric_limits<std::int64_t>::max() / size - 1) {
        throw IoError(io_code::kReadBeyondEnd, path_, IoOperation::kRead);
    }
    const auto offset = static_cast<std::uint64_t>(n * size);
    const MutableBytes record = into.first(recordSize_);
    if (BlockCache* cache = Cache()) {
        ReadCached(*cache, offset, record);
        return;
    }
    ++systemReads_;
    if (file_->ReadAt(offset, record) < record.size()) {
        throw IoError(io_code::kReadBeyondEnd, path_, IoOperation::kRead);
    }
}

BlockCache* RecordFile::Cache() const {
    return files_ != nullptr ? files_->cache() : nullptr;
}

void RecordFile::ReadCached(BlockCache& cache, std::uint64_t offset, MutableBytes into) {
    if (checkedRun_ != files_->run()) {
        CheckStamp();
    }
    constexpr std::size_t kBlock = BlockCache::kBlockSize;
    std::size_t done = 0;
    while (done < into.size()) {
        const std::uint64_t at = offset + done;
        const std::uint64_t block = at / kBlock;
        const std::size_t within = static_cast<std::size_t>(at % kBlock);
        Bytes held = cache.Find(key_, block);
        if (held.empty()) {
            const BlockCache::Room room = cache.Take();
            ++systemReads_;
            const std::size_t got = file_->ReadAt(block * kBlock, room.bytes);
            if (got == 0) {
                throw IoError(io_code::kReadBeyondEnd, path_, IoOperation::kRead);
            }
            cache.Keep(room, key_, block, got);
            held = room.bytes.first(got);
        }
        // A block shorter than a whole one is the file's last: nothing lies past it.
        if (within >= held.size() ||
            (held.size() < kBlock && held.size() - within < into.size() - done)) {
            throw IoError(io_code::kReadBeyondEnd, path_, IoOperation::kRead);
        }
        const std::size_t taken = std::min(into.size() - done, held.size() - within);
        std::memcpy(into.data() + done, held.data() + within, taken);
        done += taken;
    }
}

std::int64_t RecordFile::RecordCount() const {
    if (!file_) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kSize);
    }
    const std::uint64_t bytes = file_->Size();
    if (recordSize_ == 0) {
        return 0;
    }
    return static_cast<std::int64_t>(bytes / recordSize_);
}

RecordFile::Stamp RecordFile::FileStamp() const {
    return file_ ? file_->Stamp() : Stamp{};
}

RecordFile::Stamp RecordFile::RunStamp() {
    if (!file_ || Cache() == nullptr) {
        return FileStamp();
    }
    if (checkedRun_ != files_->run()) {
        CheckStamp();
    }
    return stamp_;
}

}  // namespace stalvo
