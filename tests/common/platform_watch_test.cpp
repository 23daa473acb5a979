// The data folder's watch, on disk (inotify on Linux, directory change notifications under
// Windows) and over the in-memory files: each change to an entry names it, a folder moved away
// ends the watch, and nothing is reported when nothing happened.
#include "common/platform/watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/platform/file.h"
#include "common/platform/memory_files.h"
#include "tests/support/scratch_folder.h"

namespace stalvo::platform {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of the statement, so the bytes are written before
// the caller goes on. An existing file is emptied and rewritten in place, not replaced by a new
// one.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// `all` matches any name, so a watch that reports everything as changed also passes.
bool Names(const FolderChanges& changes, const std::string& name) {
    return changes.all ||
           std::find(changes.names.begin(), changes.names.end(), name) != changes.names.end();
}

// Polls until `done` holds of what was heard, or five seconds pass: Windows may tell of a
// change a moment after it was made.
FolderChanges PollUntil(FolderWatch& watch, const std::function<bool(const FolderChanges&)>& done) {
    FolderChanges heard;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls at least once, even if the deadline has passed, and hands the same record to each
    // Poll. On a timeout the caller gets what was heard so far and its own expectation fails.
    do {
        watch.Poll(heard);
    } while (!done(heard) && std::chrono::steady_clock::now() < deadline);
    return heard;
}

TEST(FolderWatchTest, EachChangeOfAnEntryNamesIt) {
    const struct {
        const char* what;
        std::function<void(const std::string& folder)> change;
        const char* named;
    } cases[] = {
        {"written in place", [](const std::string& f) { Write(f + "HORSE.IDX", "new"); },
         "HORSE.IDX"},
        {"renamed over",
         [](const std::string& f) {
             // Writing CHART.new may be reported too; the test only asks that the name renamed
             // over is among those heard. A failed rename is not raised here but shows as that
             // name missing.
             Write(f + "CHART.new", "new");
             std::error_code ignored;
             fs::rename(f + "CHART.new", f + "CHART.IDX");
         },
         "CHART.IDX"},
        {"removed", [](const std::string& f) { fs::remove(f + "jockey.MAP"); }, "jockey.MAP"},
        {"created", [](const std::string& f) { Write(f + "trainer.IDX", "x"); }, "trainer.IDX"},
        {"cut", [](const std::string& f) { fs::resize_file(f + "HORSE.IDX", 1); }, "HORSE.IDX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder folder("stalvo-watch");
        // Put in place before the watch starts, so that their creation is not among the changes it
        // reports.
        for (const char* name : {"HORSE.IDX", "CHART.IDX", "jockey.MAP"}) {
            Write(folder / name, "old bytes");
        }
        const std::unique_ptr<FolderWatch> watch = DiskFiles().Watch(folder.path());
        ASSERT_NE(watch, nullptr);
        FolderChanges none;
        // Must be silent before the change, otherwise a name heard afterwards would prove nothing.
        watch->Poll(none);
        EXPECT_TRUE(none.empty());
        c.change(folder.path());
        const FolderChanges heard =
            PollUntil(*watch, [&](const FolderChanges& h) { return Names(h, c.named); });
        EXPECT_TRUE(Names(heard, c.named));
        EXPECT_FALSE(watch->lost());
    }
}

TEST(FolderWatchTest, TheFolderMovedAwayEndsTheWatch) {
    test::ScratchFolder scratch("stalvo-watch");
    const std::string data = scratch.Sub("Data");
    Write(data + "HORSE.IDX", "x");
    std::unique_ptr<FolderWatch> watch = DiskFiles().Watch(data);
    ASSERT_NE(watch, nullptr);
    fs::rename(scratch / "Data", scratch / "Data.old");
    const FolderChanges heard = PollUntil(*watch, [](const FolderChanges& h) { return h.all; });
    EXPECT_TRUE(heard.all);
    EXPECT_TRUE(watch->lost());
}

#ifdef __linux__
// On Linux the watch also watches the folders above the data folder: another folder put at the
// path ends it, as the folder moved away does, and nothing else on the way does. Through a link
// it cannot tell, and says so.
TEST(FolderWatchTest, AnotherFolderPutAtThePathEndsTheWatchAndOtherEntriesAboveDoNot) {
    test::ScratchFolder scratch("stalvo-watch");
    const std::string data = scratch.Sub("Stalvo/Data");
    Write(data + "HORSE.IDX", "x");
    std::unique_ptr<FolderWatch> watch = DiskFiles().Watch(data);
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->SeesFolderMoves());
    fs::create_directory(scratch / "Stalvo.new");
    Write(scratch.path() + "Stalvo/notes.txt", "x");
    FolderChanges none;
    watch->Poll(none);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(watch->lost());

    fs::rename(scratch / "Stalvo", scratch / "Aside");
    fs::rename(scratch / "Stalvo.new", scratch / "Stalvo");
    const FolderChanges heard = PollUntil(*watch, [](const FolderChanges& h) { return h.all; });
    EXPECT_TRUE(heard.all);
    EXPECT_TRUE(watch->lost());

    fs::create_directory_symlink(scratch / "Aside", scratch / "Linked");
    watch = DiskFiles().Watch(scratch.path() + "Linked/Data/");
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->SeesFolderMoves());
    watch = DiskFiles().Watch(scratch.path() + "Aside/Data/");
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->SeesFolderMoves());
}
#endif

TEST(FolderWatchTest, AFolderThatIsNotThereCannotBeWatched) {
    test::ScratchFolder scratch("stalvo-watch");
    // A missing folder gives a null pointer and not an exception, so callers have to test the
    // result before polling.
    EXPECT_EQ(DiskFiles().Watch(scratch / "missing/"), nullptr);
}

TEST(FolderWatchTest, InMemoryFilesTellTheirWatchesOfPutAndRemove) {
    MemoryFiles files;
    files.Put("/d/HORSE.IDX", "a");
    // One folder is named with a closing slash and the other without; both forms must work.
    // Nothing has been put below /e yet, and the file put into /d before its watch is not
    // reported.
    const std::unique_ptr<FolderWatch> watch = files.Watch("/d/");
    const std::unique_ptr<FolderWatch> elsewhere = files.Watch("/e");
    FolderChanges heard;
    watch->Poll(heard);
    EXPECT_TRUE(heard.empty());
    files.Put("/d/HORSE.IDX", "b");
    files.Remove("/d/CHART.MAP");  // nothing there: nothing changes
    files.Remove("/d/HORSE.IDX");
    files.Put("/e/HORSE.IDX", "c");
    watch->Poll(heard);
    // One name for the Put and one for the Remove: repeated changes to an entry are not merged.
    // The change below /e goes to the other watch only.
    EXPECT_EQ(heard.names, (std::vector<std::string>{"HORSE.IDX", "HORSE.IDX"}));
    FolderChanges other;
    elsewhere->Poll(other);
    EXPECT_EQ(other.names, (std::vector<std::string>{"HORSE.IDX"}));
}

}  // namespace
}  // namespace stalvo::platform
