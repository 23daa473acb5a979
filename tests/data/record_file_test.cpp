#include "data/record_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "common/io_error.h"
#include "data/data_files.h"
#include "data_fixture.h"

namespace stalvo {
namespace {

using test::ScratchFolder;
using testing::ByteVec;
using testing::WriteBytes;

// The code and message an I/O error carries, or code 0 when the call did not fail.
struct Failure {
    int code = 0;
    std::string message;
    std::string path;
    IoOperation operation = IoOperation::kNone;
};

Failure FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const IoError& error) {
        return Failure{error.code(), error.what(), error.path(), error.operation()};
    }
    return Failure{};
}

ByteVec Records(std::size_t count, std::size_t size) {
    ByteVec bytes(count * size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i / size + 1);
    }
    return bytes;
}

TEST(RecordFileTest, EveryErrorMessageArisesForReal) {
    ScratchFolder folder;
    WriteBytes((folder / "EMPTY.IDX"), {});
    WriteBytes((folder / "TWO.IDX"), Records(2, 8));
    WriteBytes((folder / "HALF.IDX"), ByteVec(12, 1));  // one record and a half

    struct Case {
        const char* what;
        std::function<void(RecordFile&)> call;
        int code;
        const char* message;
        std::string path;  // the file the error names
        IoOperation operation;
    };
    const std::string two = (folder / "TWO.IDX");
    const Case cases[] = {
        {"missing file", [&](RecordFile& f) { f.Open((folder / "NONE.IDX"), 8); }, 2,
         "File not found", (folder / "NONE.IDX"), IoOperation::kOpen},
        {"missing folder", [&](RecordFile& f) { f.Open(folder.path() + "Gone/CHART.IDX", 8); }, 3,
         "Invalid filename", folder.path() + "Gone/CHART.IDX", IoOperation::kOpen},
        {"zero-byte file, header read",
         [&](RecordFile& f) {
             f.Open((folder / "EMPTY.IDX"), 8);
             Record<8> r{};
             f.Read(0, r);
         },
         100, "Read beyond end of file", (folder / "EMPTY.IDX"), IoOperation::kRead},
        {"one past the last record",
         [&](RecordFile& f) {
             f.Open((folder / "TWO.IDX"), 8);
             Record<8> r{};
             f.Read(2, r);
         },
         100, "Read beyond end of file", two, IoOperation::kRead},
        {"far past the end",
         [&](RecordFile& f) {
             f.Open((folder / "TWO.IDX"), 8);
             Record<8> r{};
             f.Read(std::int64_t{1} << 62, r);
         },
         100, "Read beyond end of file", two, IoOperation::kRead},
        {"short last record",
         [&](RecordFile& f) {
             f.Open((folder / "HALF.IDX"), 8);
             Record<8> r{};
             f.Read(1, r);
         },
         100, "Read beyond end of file", (folder / "HALF.IDX"), IoOperation::kRead},
        {"negative record position",
         [&](RecordFile& f) {
             f.Open((folder / "TWO.IDX"), 8);
             Record<8> r{};
             f.Read(-1, r);
         },
         131, "I/O error 131", two, IoOperation::kRead},
        {"file not open",
         [&](RecordFile& f) {
             Record<8> r{};
             f.Read(0, r);
         },
         103, "I/O error 103", "", IoOperation::kRead},
    };
    // Read straight from the file and through a block cache: the same errors.
    DataFiles cached;
    for (DataFiles* files : {static_cast<DataFiles*>(nullptr), &cached}) {
        for (const Case& c : cases) {
            RecordFile file(files);
            const Failure failure = FailureOf([&] { c.call(file); });
            const std::string what = std::string(c.what) + (files ? " (cached)" : "");
            EXPECT_EQ(failure.code, c.code) << what;
            EXPECT_EQ(failure.message, c.message) << what;
            EXPECT_EQ(failure.path, c.path) << what;
            EXPECT_EQ(failure.operation, c.operation) << what;
        }
    }
}

// Through the cache a block is read once and then served from memory; the record reads are
// counted as before, the file's reads apart. A new run trusts the blocks only after the
// file's stamp is checked again.
TEST(RecordFileTest, CachedReadsComeFromWholeBlocksUntilTheFileChanges) {
    ScratchFolder folder;
    constexpr std::size_t kSize = 32;
    const std::size_t perBlock = BlockCache::kBlockSize / kSize;
    WriteBytes((folder / "HORSE.IDX"), Records(2 * perBlock + 3, kSize));  // a short block
    DataFiles files;
    RecordFile file(&files);
    file.Open((folder / "HORSE.IDX"), kSize);
    Record<kSize> r{};
    const struct {
        std::int64_t n;
        std::uint64_t systemReads;  // after the read
    } reads[] = {
        {0, 1},
        {static_cast<std::int64_t>(perBlock) - 1, 1},  // same block
        {static_cast<std::int64_t>(perBlock), 2},
        {static_cast<std::int64_t>(2 * perBlock + 2), 3},  // the last, short block
        {1, 3},
    };
    for (const auto& read : reads) {
        file.Read(read.n, r);
        EXPECT_EQ(r[0], static_cast<std::uint8_t>(read.n + 1)) << read.n;
        EXPECT_EQ(file.systemReadCount(), read.systemReads) << read.n;
    }
    // Past the end of the short block: no further read of the file is needed to know.
    EXPECT_THROW(file.Read(static_cast<std::int64_t>(2 * perBlock + 3), r), IoError);
    EXPECT_EQ(file.systemReadCount(), 3u);
    EXPECT_EQ(file.readCount(), 6u);
    EXPECT_EQ(files.cache()->blocksHeld(), 3u);

    // Written within the run: the run keeps what it read. The next run sees the change.
    WriteBytes((folder / "HORSE.IDX"), ByteVec(kSize * 3, 0x42));
    file.Read(1, r);
    EXPECT_EQ(r[0], 2);
    files.StartRun();
    file.Read(1, r);
    EXPECT_EQ(r[0], 0x42);
    EXPECT_THROW(file.Read(3, r), IoError);
    EXPECT_EQ(file.systemReadCount(), 4u);
    EXPECT_EQ(files.cache()->blocksHeld(), 1u);  // the old blocks are given up

    file.Close();
    EXPECT_EQ(files.cache()->blocksHeld(), 0u);
}

// A prefetch is a hint: at any position, on a file open or not, with a cache or without, it
// reads nothing, counts nothing and fails nothing; the reads around it give what they gave.
TEST(RecordFileTest, APrefetchAnywhereReadsAndCountsNothing) {
    ScratchFolder folder;
    constexpr std::size_t kSize = 32;
    WriteBytes((folder / "HORSE.IDX"), Records(200, kSize));
    const std::int64_t positions[] = {-1,  0,   5,       150,
                                      199, 200, 1 << 20, std::numeric_limits<std::int64_t>::max()};
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "with a cache" : "without");
        DataFiles files(platform::DiskFiles(), cached ? BlockCache::kDefaultBlocks : 0);
        RecordFile file(&files);
        for (const std::int64_t n : positions) {
            file.Prefetch(n);  // not open yet
        }
        file.Open((folder / "HORSE.IDX"), kSize);
        Record<kSize> r{};
        file.Read(5, r);
        const std::uint64_t reads = file.readCount();
        const std::uint64_t systemReads = file.systemReadCount();
        const std::uint64_t hits = cached ? files.cache()->hits() : 0;
        for (const std::int64_t n : positions) {
            file.Prefetch(n);
        }
        EXPECT_EQ(file.readCount(), reads);
        EXPECT_EQ(file.systemReadCount(), systemReads);
        EXPECT_EQ(cached ? files.cache()->hits() : 0, hits);
        file.Read(199, r);
        EXPECT_EQ(r[0], static_cast<std::uint8_t>(200));
        file.Close();
        for (const std::int64_t n : positions) {
            file.Prefetch(n);
        }
    }
}

// The disk, counting the opens and the looks at a path.
class CountingDisk final : public platform::FileOpener {
  public:
    std::unique_ptr<platform::InputFile> OpenInput(const std::string& path) override {
        ++opens;
        return platform::DiskFiles().OpenInput(path);
    }
    std::optional<platform::FileStamp> StampAt(const std::string& path) override {
        ++looks;
        return platform::DiskFiles().StampAt(path);
    }
    std::unique_ptr<platform::FolderWatch> Watch(const std::string&) override { return nullptr; }
    int opens = 0;
    int looks = 0;
};

TEST(RecordFileTest, AJoinedRunTakesTheOpenAsItsCheckAndTheRunAfterItLooksAgain) {
    ScratchFolder folder;
    constexpr std::size_t kSize = 32;
    WriteBytes((folder / "HORSE.IDX"), Records(4, kSize));
    CountingDisk disk;
    DataFiles files(disk);
    RecordFile file(&files);
    file.Open((folder / "HORSE.IDX"), kSize);
    Record<kSize> r{};

    files.JoinNextRun();
    files.StartRun();
    file.Read(1, r);
    EXPECT_EQ(r[0], 2);
    EXPECT_EQ(disk.looks, 0);

    // Each later run looks at the file by its path again, against the stamp of the open.
    files.StartRun();
    file.Read(1, r);
    EXPECT_EQ(disk.looks, 1);
    EXPECT_EQ(disk.opens, 1);  // the same file, still as opened
    WriteBytes((folder / "HORSE.IDX"), ByteVec(kSize * 3, 0x42));
    files.StartRun();
    file.Read(1, r);
    EXPECT_EQ(r[0], 0x42);
    EXPECT_EQ(disk.looks, 2);
}

// A file's next read in the block it read last skips the cache's index, but never past a block
// the cache gave up to another file meanwhile.
TEST(RecordFileTest, TwoFilesTakingTurnsInACacheOfOneBlockEachReadTheirOwnBytes) {
    ScratchFolder folder;
    constexpr std::size_t kSize = 32;
    WriteBytes((folder / "HORSE.IDX"), Records(4, kSize));
    WriteBytes((folder / "CHART.IDX"), ByteVec(4 * kSize, 0x42));
    DataFiles files(platform::DiskFiles(), 1);
    RecordFile horses(&files);
    RecordFile charts(&files);
    horses.Open((folder / "HORSE.IDX"), kSize);
    charts.Open((folder / "CHART.IDX"), kSize);
    Record<kSize> r{};
    for (std::int64_t n : {1, 2, 1, 3}) {
        horses.Read(n, r);
        EXPECT_EQ(r[0], n + 1) << n;
        charts.Read(n, r);
        EXPECT_EQ(r[0], 0x42) << n;
    }
    EXPECT_EQ(horses.systemReadCount(), 4u);
    // Alone, the same block is read once.
    horses.Read(1, r);
    horses.Read(2, r);
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(horses.systemReadCount(), 5u);
}

TEST(RecordFileTest, ReadsOneRecordByPositionAndCountsEveryRead) {
    ScratchFolder folder;
    WriteBytes((folder / "THREE.IDX"), Records(3, 8));
    RecordFile file;
    std::vector<std::int64_t> log;
    file.Open((folder / "THREE.IDX"), 8);
    file.SetReadLog(&log);
    EXPECT_EQ(file.RecordCount(), 3);

    Record<8> r{};
    file.Read(2, r);
    EXPECT_EQ(r, (Record<8>{3, 3, 3, 3, 3, 3, 3, 3}));
    file.Read(0, r);
    EXPECT_EQ(r[7], 1);
    EXPECT_THROW(file.Read(3, r), IoError);
    EXPECT_EQ(file.readCount(), 3u);  // the failed read counts too
    EXPECT_EQ(log, (std::vector<std::int64_t>{2, 0, 3}));

    // Nothing is cached: a record changed on disk is read as it is now.
    WriteBytes((folder / "THREE.IDX"), ByteVec(24, 0x42));
    file.Read(2, r);
    EXPECT_EQ(r[0], 0x42);
}

TEST(RecordFileTest, ReadOnlyFileOpensAndReads) {
    ScratchFolder folder;
    WriteBytes((folder / "RO.IDX"), Records(2, 4));
    // On Windows this sets the file's read-only attribute.
    std::filesystem::permissions(folder / "RO.IDX", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    RecordFile file;
    file.Open((folder / "RO.IDX"), 4);
    Record<4> r{};
    file.Read(1, r);
    EXPECT_EQ(r[0], 2);
}

#ifdef _WIN32
// Windows has no file mode that keeps its owner from reading; a folder in place of the file is
// what it refuses to open as one.
TEST(RecordFileTest, AFolderInPlaceOfTheFileIsAccessDenied) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "DIR.IDX");
    RecordFile file;
    const Failure failure = FailureOf([&] { file.Open(folder / "DIR.IDX", 4); });
    EXPECT_EQ(failure.code, 5);
    EXPECT_EQ(failure.message, "File access denied");
    EXPECT_FALSE(file.isOpen());
}
#else
TEST(RecordFileTest, UnreadableFileIsAccessDenied) {
    if (testing::RunningAsRoot()) {
        GTEST_SKIP() << "root reads files whatever their mode";
    }
    ScratchFolder folder;
    WriteBytes((folder / "NO.IDX"), Records(2, 4));
    ASSERT_EQ(::chmod((folder / "NO.IDX").c_str(), 0), 0);
    RecordFile file;
    const Failure failure = FailureOf([&] { file.Open((folder / "NO.IDX"), 4); });
    EXPECT_EQ(failure.code, 5);
    EXPECT_EQ(failure.message, "File access denied");
    EXPECT_FALSE(file.isOpen());
}

TEST(RecordFileTest, NoDescriptorLeftIsTooManyOpenFiles) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime opens a pipe to check the error object it is handed; with no
    // descriptor left it reports a fault of its own. The normal build runs this case.
    GTEST_SKIP() << "needs descriptors the sanitizer runtime takes";
#endif
    ScratchFolder folder;
    WriteBytes((folder / "ONE.IDX"), Records(1, 4));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    RecordFile file;
    const Failure failure = FailureOf([&] { file.Open((folder / "ONE.IDX"), 4); });
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(failure.code, 4);
    EXPECT_EQ(failure.message, "Too many open files");
}
#endif  // Windows has no limit of open handles to lower

TEST(RecordFileTest, CloseAndReopen) {
    ScratchFolder folder;
    WriteBytes((folder / "A.IDX"), Records(1, 4));
    WriteBytes((folder / "B.IDX"), ByteVec(8, 0x0B));
    const std::size_t before = testing::OpenDescriptorCount();
    RecordFile file;
    file.Close();  // closing a closed file does nothing
    file.Open((folder / "A.IDX"), 4);
    file.Open((folder / "B.IDX"), 4);  // closes A first
    if (testing::kCountsOpenFiles) {
        EXPECT_EQ(testing::OpenDescriptorCount(), before + 1);
    }
    Record<4> r{};
    file.Read(1, r);
    EXPECT_EQ(r[0], 0x0B);
    file.Close();
    file.Close();
    EXPECT_FALSE(file.isOpen());
    if (testing::kCountsOpenFiles) {
        EXPECT_EQ(testing::OpenDescriptorCount(), before);
    }
}

}  // namespace
}  // namespace stalvo
