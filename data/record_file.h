// A read-only file of fixed-size records, read one record at a time by position.
#pragma once

#include <cstdint>
#include <string>

#include "common/bytes.h"

namespace stalvo {

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing file for reading only (others may read and write it). Throws IoError.
    void Open(const std::string& path, std::size_t recordSize);
    void Close();  // closing a closed file does nothing
    bool is_open() const { return fd_ >= 0; }

    // Reads exactly one record (n × size); a record at or past the end, or a short read, is
    // "Read beyond end of file". A file that is not open fails with an I/O error.
    void Read(std::int64_t n, MutableBytes into);

    // Number of whole records the file holds now (from its size).
    std::int64_t RecordCount() const;

    std::size_t record_size() const { return recordSize_; }
    // Reads made since the file was opened (each Read call counts, success or not).
    std::uint64_t read_count() const { return reads_; }

private:
    int fd_ = -1;
    std::size_t recordSize_ = 0;
    std::string path_;
    std::uint64_t reads_ = 0;
};

}  // namespace stalvo
