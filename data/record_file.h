// A read-only file of fixed-size records, read one record at a time by position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace stalvo {

// A data pair keeps the folder it was opened from as a short string of this capacity.
inline constexpr std::size_t kFolderCapacity = 127;

// The folder cut to kFolderCapacity characters.
std::string CutFolder(const std::string& folder);

class RecordFile {
  public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing file for reading only (others may read and write it). Throws IoError.
    // A file that is open is closed first.
    void Open(const std::string& path, std::size_t recordSize);
    void Close();  // closing a closed file does nothing
    // Closes without reporting a failure: for clean-up while another error is on its way.
    void Discard() noexcept;
    bool is_open() const { return fd_ >= 0; }

    // Reads exactly one record (n × size); a record at or past the end, or a short read, is
    // "Read beyond end of file". A file that is not open fails with an I/O error.
    void Read(std::int64_t n, MutableBytes into);

    // What the file's status says about its contents now: another value than before means the
    // file was written or replaced since. All zero when the file is not open.
    struct Stamp {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    Stamp FileStamp() const;

    // Number of whole records the file holds now (from its size).
    std::int64_t RecordCount() const;

    std::size_t record_size() const { return recordSize_; }
    // Reads made since the file was opened (each Read call counts, success or not).
    std::uint64_t read_count() const { return reads_; }

    // When set, the number of every record asked for is appended to `log` (tests and
    // benchmarks watch which records a search touches). nullptr turns it off.
    void set_read_log(std::vector<std::int64_t>* log) { readLog_ = log; }

  private:
    int fd_ = -1;
    std::size_t recordSize_ = 0;
    std::string path_;
    std::uint64_t reads_ = 0;
    std::vector<std::int64_t>* readLog_ = nullptr;
};

// Closes both files of a pair, the second even when the first fails; the first failure is
// then raised.
void CloseBoth(RecordFile& first, RecordFile& second);

}  // namespace stalvo
