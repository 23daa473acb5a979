// A read-only file of fixed-size records, read one record at a time by position.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/layout.h"
#include "common/platform/file.h"

namespace stalvo {

class BlockCache;
class DataFiles;

// A data pair keeps the folder it was opened from as a short string of the data folder's own
// capacity, so that every data folder the viewer can form is held whole.
inline constexpr std::size_t kFolderCapacity = kDataFolderCapacity;

// Throws IoError "Path too long" (with the path and the limit) for a folder of more than
// kFolderCapacity characters: a cut folder would name files nobody asked for.
void CheckFolderFits(const std::string& folder);

class RecordFile {
  public:
    // With `files`, the file is opened through its opener, read through its block cache (when
    // it has one) and kept as the file on disk now (see DataFiles); without, it is opened on
    // disk and read as it was opened. Without a cache every record read is one read of the file.
    explicit RecordFile(DataFiles* files = nullptr);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing file for reading only (others may read and write it). Throws IoError.
    // A file that is open is closed first.
    void Open(const std::string& path, std::size_t recordSize);
    void Close();  // closing a closed file does nothing
    // Closes without reporting a failure: for clean-up while another error is on its way.
    void Discard() noexcept;
    bool isOpen() const { return file_ != nullptr; }

    // Reads exactly one record (n × size); a record at or past the end, or a short read, is
    // "Read beyond end of file". A file that is not open fails with an I/O error; one that was
    // removed from its folder since it was opened is looked for again, and fails as an open
    // does while it is missing.
    void Read(std::int64_t n, MutableBytes into);

    // A hint: asks the processor to bring record n's bytes near when the cache holds its
    // block, so that the reads of a few records known at once wait for memory once. Reads
    // nothing, checks nothing and counts no read.
    void Prefetch(std::int64_t n) const noexcept;

    // What the file's status says about its contents now: another value than before means the
    // file was written or replaced since. All zero when the file is not open.
    using Stamp = platform::FileStamp;
    Stamp FileStamp() const;

    // A number that changes whenever what the file reads may have changed: it was written in
    // place, or another file took its place. Whoever keeps a value taken from the file (a
    // header count, a copy of a record) takes it again when the number moved. Checks the file
    // first when this run has not.
    std::uint64_t Version();

    // Number of whole records the file holds now (from its size).
    std::int64_t RecordCount() const;

    const std::string& path() const { return path_; }
    // Reads made since the file was opened (each Read call counts, success or not).
    std::uint64_t readCount() const { return reads_; }
    // Reads of the file itself since it was opened: one per record without a cache, one per
    // block brought into the cache with one.
    std::uint64_t systemReadCount() const { return systemReads_; }

    // When set, the number of every record asked for is appended to `log` (tests and
    // benchmarks watch which records a search touches). nullptr turns it off.
    void SetReadLog(std::vector<std::int64_t>* log) { readLog_ = log; }

    // DataFiles' side: the watch named the file (or may have); whether `name` is the file's
    // name in its folder; whether the file was used in run `run`.
    void MarkChanged() { changed_ = true; }
    bool IsNamed(const std::string& name) const;
    bool UsedInRun(std::uint64_t run) const { return isOpen() && checkedRun_ == run; }
    // The file held is reached through a link (checked by its path at each use in a run).
    bool ThroughLink() const { return file_ != nullptr && file_->ThroughLink(); }
    // Whether the path names another file now, or this one changed, since it was checked.
    bool ChangedByPath() const;

  private:
    BlockCache* Cache() const;
    void ReadCached(BlockCache& cache, std::uint64_t offset, MutableBytes into);
    // The run's look at the file, once a run: by its path when the watch named it or when
    // there is no watch.
    void Fresh();
    void CheckByPath();
    // Opens the file the path names now in place of the one held.
    void Reopen();
    // The file's blocks and values taken from it are no longer its contents.
    void Renew();
    void DropBlocks() noexcept;

    DataFiles* files_;
    std::unique_ptr<platform::InputFile> file_;
    std::size_t recordSize_ = 0;
    std::string path_;
    std::string name_;  // the last part of path_
    std::uint64_t reads_ = 0;
    std::uint64_t systemReads_ = 0;
    std::vector<std::int64_t>* readLog_ = nullptr;
    // With `files`: the key the file's blocks are filed under (0: none), the stamp of the
    // file held, the run that last checked it, whether the watch named it since, whether its
    // path named no file at the last check, and the version.
    std::uint64_t key_ = 0;
    Stamp stamp_{};
    std::uint64_t checkedRun_ = 0;
    bool changed_ = false;
    bool missing_ = false;
    std::uint64_t version_ = 1;
    // The block read last, while the cache still holds it (see BlockCache::givenUp): the
    // next read in the same block, as most of a search's last steps are, takes it from here.
    static constexpr std::uint64_t kNoBlock = ~std::uint64_t{0};
    std::uint64_t lastBlock_ = kNoBlock;
    std::uint64_t lastGivenUp_ = 0;
    Bytes lastBytes_;
};

// Closes both files of a pair, the second even when the first fails; the first failure is
// then raised.
void CloseBoth(RecordFile& first, RecordFile& second);

}  // namespace stalvo
