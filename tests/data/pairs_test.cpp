// Opening, reopening and closing the four file pairs, and how their failures surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "common/layout.h"
#include "common/platform/watch.h"
#include "data/data_set.h"
#include "data_fixture.h"

namespace stalvo {
namespace {

using test::ScratchFolder;
using testing::ByteVec;
using testing::WriteBytes;

// One pair as the tests drive it.
struct Pair {
    const char* name;
    // Tests that join this name to a folder add no separator, so the folder string must already
    // end in one. The order differs by pair: the chart pair starts with its map, the other three
    // with their index.
    const char* firstFile;  // opened first
    const char* secondFile;
    std::function<void(DataSet&, const std::string&)> open;
    std::function<void(DataSet&)> close;
    std::function<bool(DataSet&)> isOpen;
    std::function<std::string(DataSet&)> folder;
    // Asks the two file objects themselves, apart from isOpen, so a pair that reports itself
    // closed while holding one file is still caught.
    std::function<bool(DataSet&)> anyFileOpen;
};

// The table is built on the first call and shared by the tests. Its order matters: some tests pick
// the charts as entry 0 and the jockeys as entry 3, so a new pair belongs at the end.
const std::vector<Pair>& Pairs() {
    static const std::vector<Pair> pairs = {
        {"charts", "CHART.MAP", "CHART.IDX",
         [](DataSet& d, const std::string& f) { d.charts.OpenChartFiles(f); },
         [](DataSet& d) { d.charts.CloseChartFiles(); },
         [](DataSet& d) { return d.charts.isOpen(); }, [](DataSet& d) { return d.charts.folder(); },
         [](DataSet& d) { return d.charts.mapFile().isOpen() || d.charts.indexFile().isOpen(); }},
        {"horses", "HORSE.IDX", "HORSE.MAP",
         [](DataSet& d, const std::string& f) { d.horses.OpenHorseFiles(f); },
         [](DataSet& d) { d.horses.CloseHorseFiles(); },
         [](DataSet& d) { return d.horses.isOpen(); }, [](DataSet& d) { return d.horses.folder(); },
         [](DataSet& d) { return d.horses.mapFile().isOpen() || d.horses.indexFile().isOpen(); }},
        {"trainers", "trainer.IDX", "trainer.MAP",
         [](DataSet& d, const std::string& f) { d.trainers.OpenTrainerFiles(f); },
         [](DataSet& d) { d.trainers.CloseTrainerFiles(); },
         [](DataSet& d) { return d.trainers.files().isOpen(); },
         [](DataSet& d) { return d.trainers.files().folder(); },
         [](DataSet& d) {
             return d.trainers.files().mapFile().isOpen() ||
                    d.trainers.files().indexFile().isOpen();
         }},
        {"jockeys", "jockey.IDX", "jockey.MAP",
         [](DataSet& d, const std::string& f) { d.jockeys.OpenJockeyFiles(f); },
         [](DataSet& d) { d.jockeys.CloseJockeyFiles(); },
         [](DataSet& d) { return d.jockeys.files().isOpen(); },
         [](DataSet& d) { return d.jockeys.files().folder(); },
         [](DataSet& d) {
             return d.jockeys.files().mapFile().isOpen() || d.jockeys.files().indexFile().isOpen();
         }},
    };
    return pairs;
}

// Turns the outcome of an open into a number that can be compared: the code of the IoError, or 0
// when nothing was thrown. An exception of another type passes through and fails the calling test.
int CodeOfOpen(const Pair& pair, DataSet& data, const std::string& folder) {
    try {
        pair.open(data, folder);
    } catch (const IoError& error) {
        return error.code();
    }
    return 0;
}

// Runs each of the five damages against each of the four pairs, 20 cases in all. Every case first
// opens a good folder, so the failing open has both old files and new ones to let go of.
TEST(PairsTest, AFailedOpenLeavesThePairClosedWithNoFileBehind) {
    struct Damage {
        const char* what;
        std::function<void(const std::string& folder, const Pair&)> apply;
        // The code the reopen must report: 2 when the file is not there, 100 when it is there but
        // ends before its header does.
        int code;
    };
    const Damage damages[] = {
        {"first file missing",
         [](const std::string& f, const Pair& p) { std::filesystem::remove(f + p.firstFile); }, 2},
        {"second file missing",
         [](const std::string& f, const Pair& p) { std::filesystem::remove(f + p.secondFile); }, 2},
        {"first file empty",
         [](const std::string& f, const Pair& p) { WriteBytes(f + p.firstFile, {}); }, 100},
        {"second file empty",
         [](const std::string& f, const Pair& p) { WriteBytes(f + p.secondFile, {}); }, 100},
        {"second file shorter than its header",
         [](const std::string& f, const Pair& p) { WriteBytes(f + p.secondFile, {1}); }, 100},
    };
    for (const Pair& pair : Pairs()) {
        for (const Damage& damage : damages) {
            // Both folders are made afresh for each case, because a damage stays on disk and would
            // otherwise carry over into the next one.
            ScratchFolder good;
            ScratchFolder bad;
            testing::WriteSmallDataSet(good.path());
            testing::WriteSmallDataSet(bad.path());
            damage.apply(bad.path(), pair);
            // The baseline is taken before the data set exists, so descriptors left over from
            // either the good or the bad folder would show as a higher count at the end.
            const std::size_t before = testing::OpenDescriptorCount();
            DataSet data;
            pair.open(data, good.path());  // a failed reopen must close this one too
            EXPECT_EQ(CodeOfOpen(pair, data, bad.path()), damage.code)
                << pair.name << ": " << damage.what;
            EXPECT_FALSE(pair.isOpen(data)) << pair.name << ": " << damage.what;
            EXPECT_FALSE(pair.anyFileOpen(data)) << pair.name << ": " << damage.what;
            if (testing::kCountsOpenFiles) {
                EXPECT_EQ(testing::OpenDescriptorCount(), before)
                    << pair.name << ": " << damage.what;
            }
        }
    }
}

TEST(PairsTest, MissingFolderIsInvalidFilename) {
    ScratchFolder folder;
    for (const Pair& pair : Pairs()) {
        DataSet data;
        // Gone is never created, so the folder itself is missing. That gives 3, unlike a missing
        // file in an existing folder, which gives 2.
        EXPECT_EQ(CodeOfOpen(pair, data, folder.path() + "Gone/"), 3) << pair.name;
        EXPECT_FALSE(pair.isOpen(data));
    }
}

TEST(PairsTest, ChartMapHeaderIsReadBeforeChartIndexIsOpened) {
    // An empty CHART.MAP fails on its header even when CHART.IDX is missing as well.
    ScratchFolder folder;
    WriteBytes((folder / "CHART.MAP"), {});
    DataSet data;
    // CHART.IDX was never written, so opening both files before reading any header would report 2
    // here. Getting 100 proves that the map's header is read first.
    EXPECT_EQ(CodeOfOpen(Pairs()[0], data, folder.path()), 100);
}

TEST(PairsTest, FileNamesAreUsedExactlyAsWritten) {
    ScratchFolder folder;
    testing::WriteSmallDataSet(folder.path());
    // The index is the first file the jockey pair opens, so changing the case of its name alone
    // decides the result.
    std::filesystem::rename((folder / "jockey.IDX"), (folder / "JOCKEY.IDX"));
    DataSet data;
#ifdef _WIN32
    // Windows matches file names without regard to case.
    EXPECT_EQ(CodeOfOpen(Pairs()[3], data, folder.path()), 0);
#else
    EXPECT_EQ(CodeOfOpen(Pairs()[3], data, folder.path()), 2);
#endif
}

TEST(PairsTest, OpenTwiceLeavesItOpenOnceFromTheSecondFolder) {
    for (const Pair& pair : Pairs()) {
        ScratchFolder a;
        ScratchFolder b;
        testing::WriteSmallDataSet(a.path());
        testing::WriteSmallDataSet(b.path());
        // Counted before the first open, so the checks below can tell the files of one folder from
        // those of both.
        const std::size_t before = testing::OpenDescriptorCount();
        DataSet data;
        pair.close(data);  // closing a closed pair does nothing
        pair.open(data, a.path());
        pair.open(data, b.path());
        EXPECT_TRUE(pair.isOpen(data)) << pair.name;
        EXPECT_EQ(pair.folder(data), b.path()) << pair.name;
        if (testing::kCountsOpenFiles) {
            // Two more than before means one map and one index. If the second open had kept the
            // first folder's files, the count would be four more.
            EXPECT_EQ(testing::OpenDescriptorCount(), before + 2) << pair.name;
        }
        pair.close(data);
        // The second close finds the pair already closed and must neither throw nor change the
        // descriptor count.
        pair.close(data);
        EXPECT_FALSE(pair.isOpen(data)) << pair.name;
        if (testing::kCountsOpenFiles) {
            EXPECT_EQ(testing::OpenDescriptorCount(), before) << pair.name;
        }
    }
}

// A folder of exactly `length` characters below `root`, created, ending in the separator; made
// of several names, since one name may have at most 255 characters.
std::string FolderOfLength(const ScratchFolder& root, std::size_t length) {
    // On Windows the preferred separator is a wide character, so it is narrowed to be added to a
    // std::string.
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    // The requested length includes the root. The root must be at least two characters shorter, or
    // exactly as long, for the result to have that length; callers check that it is under 120 for
    // lengths of 130 and more.
    std::string folder = root.path();
    while (folder.size() < length) {
        const std::size_t room = length - folder.size();
        // Leave no room of a single character: it could hold only the separator.
        const std::size_t name = room <= 101 ? room - 1 : (room - 1 <= 101 ? 50 : 100);
        folder += std::string(name, 'd') + separator;
    }
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(PairsTest, FolderIsHeldWholeUpToTheDataFolderCapacity) {
    ScratchFolder root;
    ASSERT_LT(root.path().size(), 120u) << "the temporary folder is too deep for this test";
    // 130 characters was once cut to 127; 255 is the most a data folder can hold.
    for (const std::size_t length : {std::size_t{130}, kDataFolderCapacity}) {
        const std::string folder = FolderOfLength(root, length);
        // Stops the test if the helper missed the length, since the checks below would then say
        // nothing about the limit.
        ASSERT_EQ(folder.size(), length);
        testing::WriteSmallDataSet(folder);
        for (const Pair& pair : Pairs()) {
            DataSet data;
            pair.open(data, folder);
            EXPECT_TRUE(pair.isOpen(data)) << pair.name << " from " << length;
            EXPECT_EQ(pair.folder(data), folder) << pair.name;
        }
        // A separate data set opens all four pairs together, and reading the first chart day shows
        // that the files can be used from so long a path, not merely opened.
        DataSet data;
        data.OpenAll(folder);
        EXPECT_EQ(data.charts.firstChartDay(), 16000);
    }
}

TEST(PairsTest, FolderLongerThanTheCapacityFailsNamingTheLimit) {
    ScratchFolder root;
    ASSERT_LT(root.path().size(), 120u) << "the temporary folder is too deep for this test";
    const std::string folder = FolderOfLength(root, kDataFolderCapacity + 1);
    // With a complete data set in place, no file is missing and the folder's length is what the
    // open has to refuse.
    testing::WriteSmallDataSet(folder);
    for (const Pair& pair : Pairs()) {
        DataSet data;
        // Caught here rather than through CodeOfOpen, because the path and the note of the error
        // are checked as well as its code.
        try {
            pair.open(data, folder);
            ADD_FAILURE() << pair.name << " opened from a folder it cannot hold";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), io_code::kPathTooLong) << pair.name;
            EXPECT_STREQ(error.what(), "Path too long");
            // The error names the folder as it was given, not one of the files in it.
            EXPECT_EQ(error.path(), folder);
            EXPECT_NE(error.note().find("at most 255 characters"), std::string::npos)
                << error.note();
        }
        EXPECT_FALSE(pair.isOpen(data)) << pair.name;
        EXPECT_FALSE(pair.anyFileOpen(data)) << pair.name;
    }
}

TEST(PairsTest, ReadOnlyDataFilesOpen) {
    ScratchFolder folder;
    testing::WriteSmallDataSet(folder.path());
    // On Windows this sets the files' read-only attribute (a folder's is not looked at).
    namespace fs = std::filesystem;
    constexpr auto kReadOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        fs::permissions(entry.path(), kReadOnly);
    }
    // The folder loses its write permission too but keeps the execute bits, which POSIX systems
    // require to reach a file inside it by name.
    fs::permissions(folder.path(), kReadOnly | fs::perms::owner_exec | fs::perms::group_exec |
                                       fs::perms::others_exec);
    DataSet data;
    data.OpenAll(folder.path());
    EXPECT_TRUE(data.charts.isOpen());
    EXPECT_TRUE(data.horses.isOpen());
    EXPECT_TRUE(data.trainers.files().isOpen());
    EXPECT_TRUE(data.jockeys.files().isOpen());
    EXPECT_EQ(data.charts.firstChartDay(), 16000);
    data.CloseAll();
    EXPECT_FALSE(data.charts.isOpen());
    EXPECT_FALSE(data.horses.isOpen());
    EXPECT_FALSE(data.trainers.files().isOpen());
    EXPECT_FALSE(data.jockeys.files().isOpen());
}

// Disk files whose every close fails, after releasing the file as a real close does; it notes
// which close came first and which files are still held.
class FailingCloses final : public platform::FileOpener {
  public:
    std::unique_ptr<platform::InputFile> OpenInput(const std::string& path) override {
        held.insert(path);
        // The file keeps a reference to this opener and writes to it when closed and when
        // destroyed, so the opener must outlive every file it hands out.
        return std::make_unique<File>(platform::DiskFiles().OpenInput(path), path, *this);
    }
    std::optional<platform::FileStamp> StampAt(const std::string& path) override {
        return platform::DiskFiles().StampAt(path);
    }
    std::unique_ptr<platform::FolderWatch> Watch(const std::string& folder) override {
        return platform::DiskFiles().Watch(folder);
    }
    // Paths in the order their closes ran, so the front is the close whose error the pair must
    // report.
    std::vector<std::string> closes;
    std::set<std::string> held;

  private:
    class File final : public platform::InputFile {
      public:
        File(std::unique_ptr<platform::InputFile> file, std::string path, FailingCloses& owner)
            : file_(std::move(file)), path_(std::move(path)), owner_(owner) {}
        // The path is dropped on destruction and not in Close, so an empty set proves that the
        // pair let go of the file object even though its Close threw.
        ~File() override { owner_.held.erase(path_); }
        std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
            return file_->ReadAt(offset, into);
        }
        std::uint64_t Size() const override { return file_->Size(); }
        platform::FileStamp Stamp() const noexcept override { return file_->Stamp(); }
        void Close() override {
            // The real close comes first, so the descriptor is released and the path noted before
            // the error is thrown.
            file_->Close();
            owner_.closes.push_back(path_);
            throw IoError(1117, path_, IoOperation::kClose);
        }

      private:
        std::unique_ptr<platform::InputFile> file_;
        std::string path_;
        FailingCloses& owner_;
    };
};

// A pair whose first close fails still lets go of its second file, and the error reported is
// the first one's.
TEST(PairsTest, AFailedFirstCloseStillClosesTheSecondAndReportsTheFirst) {
    ScratchFolder folder;
    testing::WriteSmallDataSet(folder.path());
    for (const Pair& pair : Pairs()) {
        SCOPED_TRACE(pair.name);
        // Declared before the data set, and so destroyed after it, because the files refer back to
        // this opener.
        FailingCloses files;
        DataSet data(files);
        pair.open(data, folder.path());
        // Without two files held at this point, finding none held at the end would prove nothing.
        ASSERT_EQ(files.held.size(), 2u);
        try {
            pair.close(data);
            ADD_FAILURE() << "the close went through";
        } catch (const IoError& error) {
            ASSERT_FALSE(files.closes.empty());
            EXPECT_EQ(error.path(), files.closes.front());
            EXPECT_EQ(error.operation(), IoOperation::kClose);
        }
        // The message is evaluated only when the check fails, so begin is not dereferenced on an
        // empty set.
        EXPECT_TRUE(files.held.empty()) << "still held: " << *files.held.begin();
        EXPECT_FALSE(pair.isOpen(data));
        EXPECT_FALSE(pair.anyFileOpen(data));
    }
}

TEST(PairsTest, OpenAllStopsAtTheFirstError) {
    ScratchFolder folder;
    testing::WriteSmallDataSet(folder.path());
    // This is the trainers' second file, so their index is already open when the error comes and
    // has to be closed again.
    std::filesystem::remove((folder / "trainer.MAP"));
    DataSet data;
    try {
        data.OpenAll(folder.path());
        FAIL() << "OpenAll should fail";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 2);
        EXPECT_STREQ(error.what(), "File not found");
    }
    // The pairs opened before the error stay open; OpenAll does not undo them. The jockey files
    // are intact, so finding that pair closed shows it was not reached.
    EXPECT_TRUE(data.charts.isOpen());
    EXPECT_TRUE(data.horses.isOpen());
    EXPECT_FALSE(data.trainers.files().isOpen());
    EXPECT_FALSE(data.jockeys.files().isOpen());
}

TEST(PairsTest, HeaderCountsAreKeptAtOpen) {
    ScratchFolder folder;
    testing::WriteSmallDataSet(folder.path());
    // The four bytes of each count differ, so a wrong byte order would show: 0x01020304 would come
    // back as 0x04030201. The file is replaced by these bytes alone, so the open must accept
    // counts without the records to match.
    WriteBytes((folder / "HORSE.IDX"), testing::TwoRunHeader(32, 0x01020304, 0x0A0B0C0D));
    ByteVec map = testing::TwoRunHeader(8, 7, 0x00010000);
    WriteBytes((folder / "CHART.MAP"), map);
    DataSet data;
    // These two pairs are opened on their own, since theirs are the headers written above.
    data.charts.OpenChartFiles(folder.path());
    data.horses.OpenHorseFiles(folder.path());
    EXPECT_EQ(data.charts.n1(), 7u);
    EXPECT_EQ(data.charts.n2(), 0x00010000u);
    EXPECT_EQ(data.horses.n1(), 0x01020304u);
    EXPECT_EQ(data.horses.n2(), 0x0A0B0C0Du);
}

}  // namespace
}  // namespace stalvo
