// The block cache under RecordFile against the file itself: any sequence of reads, cuts,
// writes in place, extensions, replacements, removals and reopenings of two real files that
// share one small cache. Every read in a report run that follows a change of the file (a new
// run, or the file opened again) gives what a fresh pread of the file its path names gives: the
// same bytes, or "Read beyond end of file" where the file no longer holds the whole record. (Within
// one run the cache trusts its blocks without asking again, as the viewer's runs do; a read
// after a change in the same run is made but not compared.)
//
// A file replaced by another under its name is the new file from the next run on: the data
// layer checks each file by its path at its first use in a run, or, where the folder is
// watched (the first byte's bit 2), when the watch named it.
//
// The input is the first byte (record size of the second file, the watch), then a sequence of
// 4-byte steps: what, which file, and two bytes of argument.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "data/data_files.h"
#include "data/record_file.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace stalvo;

constexpr std::size_t kMaxFile = 48 * 1024;  // twelve blocks
constexpr std::size_t kCacheBlocks = 3;      // fewer than the files' blocks: blocks are given up

[[noreturn]] void Finding(const std::string& what) {
    fuzz::ReportFinding("block cache", what);
}

// Bytes that differ from one writing to the next, so that a block of another writing shows.
std::string Pattern(std::size_t size, std::uint8_t seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed * 31 + i * 7 + i / 4096);
    }
    return bytes;
}

void WriteAt(const std::string& path, std::size_t offset, const std::string& bytes, int flags) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) < 0) {
        Finding("cannot write " + path);
    }
    ::close(fd);
}

struct File {
    std::string path;
    std::size_t recordSize = 32;
    std::unique_ptr<RecordFile> records;
    int fd = -1;           // the same file as the record file holds open, for the fresh preads
    bool changed = false;  // written since the run began

    void Open() {
        if (fd >= 0) {
            ::close(fd);
        }
        records->Open(path, recordSize);
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        changed = false;
    }
    // The file the data layer reads from the next run on: the one its path names now.
    void Follow() {
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            (held.st_dev != named.st_dev || held.st_ino != named.st_ino)) {
            ::close(fd);
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        }
        changed = false;
    }
    std::uint64_t Size() const {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
};

void Read(File& f, std::int64_t n) {
    std::vector<std::uint8_t> got(f.recordSize), fresh(f.recordSize);
    const ssize_t have =
        ::pread(f.fd, fresh.data(), f.recordSize, static_cast<off_t>(n * f.recordSize));
    try {
        f.records->Read(n, got);
    } catch (const IoError& e) {
        if (!f.changed &&
            (e.code() != io_code::kReadBeyondEnd || have == static_cast<ssize_t>(f.recordSize))) {
            Finding(f.path + " record " + std::to_string(n) + ": " + e.what() + ", the file " +
                    "holds " + std::to_string(have) + " bytes of it");
        }
        return;
    }
    if (!f.changed && (have != static_cast<ssize_t>(f.recordSize) || got != fresh)) {
        Finding(f.path + " record " + std::to_string(n) + " of " + std::to_string(f.recordSize) +
                " bytes: the cache gives other bytes than the " + "file's " + std::to_string(have));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ScratchFolder scratch;
    // The watched files are kept from input to input: setting a watch is cheap, but ending one
    // waits for the system (milliseconds), which would make the watched inputs most of the time.
    static DataFiles watched(platform::DiskFiles(), kCacheBlocks);
    DataFiles unwatched(platform::DiskFiles(), kCacheBlocks);
    const bool watch = size > 0 && (data[0] & 4) != 0;
    if (watch && !watched.watching()) {
        watched.WatchFolder(scratch.DataFolder());
    }
    DataFiles& files = watch ? watched : unwatched;
    std::array<File, 2> pair;
    for (std::size_t i = 0; i < pair.size(); ++i) {
        pair[i].path = scratch.DataFolder() + (i == 0 ? "A.IDX" : "A.MAP");
        pair[i].recordSize = i == 0 ? 32 : (size > 0 ? std::size_t{2} << (data[0] % 4) : 2);
        pair[i].records = std::make_unique<RecordFile>(&files);
        WriteAt(pair[i].path, 0, Pattern(9000 + 5000 * i, static_cast<std::uint8_t>(i)), O_TRUNC);
        pair[i].Open();
    }
    for (std::size_t at = 1; at + 4 <= size; at += 4) {
        File& f = pair[data[at + 1] & 1];
        const unsigned arg = (unsigned{data[at + 2]} << 8) | data[at + 3];
        const std::uint64_t now = f.Size();
        switch (data[at] % 8) {
            case 0:
            case 1:  // a record at or a little past the end
                Read(f, static_cast<std::int64_t>(arg % (now / f.recordSize + 3)));
                break;
            case 2:  // cut
                if (::truncate(f.path.c_str(), static_cast<off_t>(arg % (now + 1))) != 0) {
                    Finding("cannot cut " + f.path);
                }
                f.changed = true;
                break;
            case 3:  // written in place (the size kept unless the bytes reach past the end)
                WriteAt(f.path, arg % (now + 1), Pattern(1 + data[at + 1] * 16u, data[at + 3]), 0);
                f.changed = true;
                break;
            case 4:  // extended
                if (now < kMaxFile) {
                    WriteAt(f.path, now, Pattern(1 + arg % 6000, data[at + 2]), 0);
                }
                f.changed = true;
                break;
            case 5: {  // replaced by another file renamed over it
                const std::string fresh = f.path + ".new";
                WriteAt(fresh, 0, Pattern(arg % kMaxFile, data[at + 3]), O_TRUNC);
                std::rename(fresh.c_str(), f.path.c_str());
                f.changed = true;
                break;
            }
            case 6:  // a report run begins, having asked the watch (if any) what changed
                files.StartRun();
                files.PollChanges();
                for (File& each : pair) {
                    each.Follow();
                }
                break;
            case 7:  // opened again (the file put back first when it was removed or replaced)
                if (data[at + 2] & 1) {
                    ::unlink(f.path.c_str());
                    WriteAt(f.path, 0, Pattern(arg % kMaxFile, data[at + 3]), O_TRUNC);
                }
                f.Open();
                break;
        }
    }
    for (File& f : pair) {
        f.records->Close();
        ::close(f.fd);
    }
    return 0;
}
