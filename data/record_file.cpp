/*
 * Reads fixed-size records by position, either straight from the file or through a block cache
 * shared by way of DataFiles. A read first looks once per run at whether the path still names the
 * file held, then turns the record number into a byte offset and copies the bytes out. Cached
 * blocks are filed under a key belonging to one state of the file, so a change is handled by
 * taking a new key and raising the version. Without a DataFiles, none of this checking or caching
 * happens.
 */
#include "data/record_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "common/io_error.h"
#include "common/platform/system_names.h"
#include "data/data_files.h"

namespace stalvo {

void CheckFolderFits(const std::string& folder) {
    if (folder.size() > kFolderCapacity) {
        throw IoError(io_code::kPathTooLong, folder, IoOperation::kOpen,
                      "a data folder may be at most " + std::to_string(kFolderCapacity) +
                          " characters long, this one has " + std::to_string(folder.size()));
    }
}

// Discard reports nothing, so a failure in the second file cannot hide the first one's error.
void CloseBoth(RecordFile& first, RecordFile& second) {
    try {
        first.Close();
    } catch (...) {
        second.Discard();
        throw;
    }
    second.Close();
}

RecordFile::RecordFile(DataFiles* files) : files_(files) {
    if (files_ != nullptr) {
        files_->Enrol(this);
    }
}

RecordFile::~RecordFile() {
    // Must come before Leave: dropping the blocks goes through files_ to reach the cache, so the
    // DataFiles has to outlive this object.
    Discard();
    if (files_ != nullptr) {
        files_->Leave(this);
    }
}

void RecordFile::Open(const std::string& path, std::size_t recordSize) {
    Discard();
    platform::FileOpener& opener = files_ ? files_->opener() : platform::DiskFiles();
    file_ = opener.OpenInput(path);
    recordSize_ = recordSize;
    path_ = path;
    name_ = path.substr(IoError::FolderOf(path).size());
    reads_ = 0;
    systemReads_ = 0;
    if (files_ != nullptr) {
        stamp_ = file_->OpenedStamp();
        // The stamp comes from the file just opened, so the open itself counts as this run's
        // check.
        checkedRun_ = files_->run();
        changed_ = false;
        Renew();
    }
}

// The remembered block goes first, as lastBytes_ points into memory the cache may hand out again.
void RecordFile::DropBlocks() noexcept {
    lastBlock_ = kNoBlock;
    if (BlockCache* cache = Cache(); cache != nullptr && key_ != 0) {
        cache->Drop(key_);
        key_ = 0;
    }
}

void RecordFile::Renew() {
    DropBlocks();
    if (BlockCache* cache = Cache()) {
        key_ = cache->NewFileKey();
    }
    ++version_;
}

void RecordFile::Close() {
    missing_ = false;
    if (!file_) {
        return;
    }
    DropBlocks();
    // Moved out before closing, so that the object counts as closed even when Close throws.
    const std::unique_ptr<platform::InputFile> file = std::move(file_);
    file->Close();
}

void RecordFile::Discard() noexcept {
    DropBlocks();
    file_.reset();
    missing_ = false;
}

bool RecordFile::IsNamed(const std::string& name) const {
    if constexpr (!kFileNamesIgnoreCase) {
        return name == name_;
    }
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return name.size() == name_.size() &&
           std::equal(name.begin(), name.end(), name_.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

void RecordFile::Fresh() {
    if (files_ == nullptr) {
        return;
    }
    // Comes before the run check, so a missing file is looked for at every use, even several times
    // in one run.
    if (missing_) {
        Reopen();  // fails as an open does while the file is still missing
        return;
    }
    if (checkedRun_ == files_->run()) {
        return;
    }
    checkedRun_ = files_->run();
    if (changed_ || !files_->watching() || file_->ThroughLink()) {
        CheckByPath();
    }
}

bool RecordFile::ChangedByPath() const {
    const std::optional<Stamp> now = files_->opener().StampAt(path_);
    return !now || *now != stamp_;
}

// Ends in one of three ways: a path that names no file or another one leads to Reopen; the same
// file, marked or with a new stamp, keeps its handle but gets a new key; otherwise the cached
// blocks stay valid.
void RecordFile::CheckByPath() {
    const bool named = changed_;
    changed_ = false;
    const std::optional<Stamp> now = files_->opener().StampAt(path_);
    if (!now || !now->SameFileAs(stamp_)) {
        Reopen();
        return;
    }
    // Named by the watch: written, even when the stamp was put back as it was.
    if (named || *now != stamp_) {
        stamp_ = *now;
        Renew();
    }
}

void RecordFile::Reopen() {
    // Whatever comes of it, nothing of the file held before may be served again.
    DropBlocks();
    file_.reset();
    // Set before the open: if that throws, the next read finds missing_ still true and tries again
    // instead of reporting a file that is not open.
    missing_ = true;
    ++version_;
    file_ = files_->opener().OpenInput(path_);
    missing_ = false;
    stamp_ = file_->OpenedStamp();
    checkedRun_ = files_->run();
    Renew();
}

std::uint64_t RecordFile::Version() {
    if (file_ || missing_) {
        Fresh();
    }
    return version_;
}

void RecordFile::Read(std::int64_t n, MutableBytes into) {
    ++reads_;
    if (readLog_ != nullptr) {
        readLog_->push_back(n);
    }
    if (!file_ && !missing_) {
        throw IoError(io_code::kFileNotOpen, path_, IoOperation::kRead);
    }
    if (n < 0) {
        throw IoError(io_code::kNegativePosition, path_, IoOperation::kRead);
    }
    Fresh();
    CheckRange(into.size(), 0, recordSize_);
    const auto size = static_cast<std::int64_t>(recordSize_);
    // Keeps the end of the record, (n + 1) × size, within 64 bits. For 100-byte records the last n
    // let through is 92,233,720,368,547,757, whose record ends at 9,223,372,036,854,775,800, just
    // under the limit.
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

// Skips the freshness check: a stale block costs nothing here, because its bytes are never used.
void RecordFile::Prefetch(std::int64_t n) const noexcept {
    const BlockCache* cache = Cache();
    const auto size = static_cast<std::int64_t>(recordSize_);
    if (cache == nullptr || key_ == 0 || n < 0 || size == 0 ||
        n > std::numeric_limits<std::int64_t>::max() / size - 1) {
        return;
    }
    const auto offset = static_cast<std::uint64_t>(n * size);
    if (const std::uint8_t* block = cache->Peek(key_, offset / BlockCache::kBlockSize)) {
        __builtin_prefetch(block + offset % BlockCache::kBlockSize);
    }
}

BlockCache* RecordFile::Cache() const {
    return files_ != nullptr ? files_->cache() : nullptr;
}

// Copies the record block by block, since it may straddle a boundary. Were blocks 4,096 bytes, a
// 100-byte record at offset 4,050 would take 46 bytes from block 0 and 54 from block 1.
void RecordFile::ReadCached(BlockCache& cache, std::uint64_t offset, MutableBytes into) {
    constexpr std::size_t kBlock = BlockCache::kBlockSize;
    std::size_t done = 0;
    while (done < into.size()) {
        const std::uint64_t at = offset + done;
        const std::uint64_t block = at / kBlock;
        const std::size_t within = static_cast<std::size_t>(at % kBlock);
        Bytes held;
        if (block == lastBlock_ && cache.givenUp() == lastGivenUp_) {
            held = lastBytes_;
            cache.CountHit();
        } else {
            // Forgotten before Take and ReadAt, either of which may fail, so that an error leaves
            // no remembered block behind.
            lastBlock_ = kNoBlock;
            held = cache.Find(key_, block);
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
            lastBlock_ = block;
            // Read after Take, so that a block given up to make this room is already in the count.
            lastGivenUp_ = cache.givenUp();
            lastBytes_ = held;
        }
        // A block shorter than a whole one is the file's last: nothing lies past it.
        if (within >= held.size() ||
            (held.size() < kBlock && held.size() - within < into.size() - done)) {
            // With 300 bytes held, a read of 100 from byte 250 finds only 50 and fails here.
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
    // Rounds down: 1,050 bytes of 100-byte records count as 10, the cut one left out.
    return static_cast<std::int64_t>(bytes / recordSize_);
}

RecordFile::Stamp RecordFile::FileStamp() const {
    return file_ ? file_->Stamp() : Stamp{};
}

}  // namespace stalvo
