// The files the viewer keeps for itself, the recent lookups and the runner map, reach the disk
// before they are renamed in: a crash after the rename then finds the new file whole, never an
// empty one. This program's fsync is taken over here (the test program's own definition comes
// before the C library's), to see which file is flushed and what the kept file's path holds at
// that moment, or to make the flush fail: the old file then stays and nothing is left beside it.
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/file.h"
#include "data/runner_map_job.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"
#include "viewer/recent_lookups.h"

namespace {

std::optional<std::string> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the flushes of one test saw; set up by the test, read after the file was written.
struct Flushes {
    std::mutex mutex;
    std::string kept;  // the path of the kept file: flushes are watched while it is set
    bool fail = false;
    std::vector<std::string> files;                       // the file each flush was of
    std::vector<std::optional<std::string>> keptAtFlush;  // what `kept` held at that moment
};

Flushes& Seen() {
    static Flushes flushes;
    return flushes;
}

}  // namespace

extern "C" int fsync(int fd) {
    Flushes& seen = Seen();
    std::lock_guard lock(seen.mutex);
    if (!seen.kept.empty()) {
        std::error_code error;
        seen.files.push_back(
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string());
        seen.keptAtFlush.push_back(Contents(seen.kept));
        if (seen.fail) {
            errno = EIO;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace stalvo {
namespace {

void Watch(const std::string& kept, bool fail) {
    Flushes& seen = Seen();
    std::lock_guard lock(seen.mutex);
    seen.kept = kept;
    seen.fail = fail;
    seen.files.clear();
    seen.keptAtFlush.clear();
}

// The one flush of the file written beside `kept`, made while `kept` held `before`.
void ExpectFlushedBeside(const std::string& kept, const std::optional<std::string>& before) {
    Flushes& seen = Seen();
    std::lock_guard lock(seen.mutex);
    ASSERT_EQ(seen.files.size(), 1u);
    EXPECT_EQ(seen.files[0], kept + ".new");
    EXPECT_EQ(seen.keptAtFlush[0], before);
    seen.kept.clear();
}

TEST(FlushBeforeRename, TheRecentLookupsAreFlushedBeforeTheyAreRenamedIn) {
    test::ScratchFolder scratch("stalvo-flush");
    const std::string path = std::filesystem::canonical(scratch.path()).string() + "/Recent.txt";
    {
        viewer::RecentLookups recent(path);
        recent.Load();
        Watch(path, false);
        recent.Add("ALPHA");
        recent.Flush();
        ExpectFlushedBeside(path, std::nullopt);
        const std::optional<std::string> written = Contents(path);
        EXPECT_EQ(written, viewer::FormatRecentLookups({"ALPHA"}));

        Watch(path, true);
        recent.Add("BRAVO");
        recent.Flush();
        ExpectFlushedBeside(path, written);
        EXPECT_EQ(Contents(path), written);  // a failed flush keeps the file of before
        EXPECT_FALSE(std::filesystem::exists(path + ".new"));
        Watch(path, false);
    }
    Seen().kept.clear();
}

TEST(FlushBeforeRename, TheRunnerMapIsFlushedBeforeItIsRenamedIn) {
    test::ScratchFolder scratch("stalvo-flush");
    const std::string folder = std::filesystem::canonical(scratch.path()).string() + "/";
    const std::string data = folder + "Data/";
    datatool::BuildDataSetFromFile(
        std::string(STALVO_SOURCE_DIR) + "/tests/run/fixtures/sample_runner.json", data);
    const std::string map = folder + "Runners.map";
    const auto go = [](double) { return true; };
    const DayNumber today = DateToDayNumber({2018, 6, 30});

    Watch(map, false);
    LoadOrBuildRunnerMap(platform::DiskFiles(), data, map, today, go);
    ExpectFlushedBeside(map, std::nullopt);
    const std::optional<std::string> saved = Contents(map);
    ASSERT_TRUE(saved.has_value());

    // Made for another day, so saved again: the flush fails, the map of before stays.
    Watch(map, true);
    LoadOrBuildRunnerMap(platform::DiskFiles(), data, map, today + 1, go);
    ExpectFlushedBeside(map, saved);
    EXPECT_EQ(Contents(map), saved);
    EXPECT_FALSE(std::filesystem::exists(map + ".new"));
    Seen().kept.clear();
}

}  // namespace
}  // namespace stalvo
