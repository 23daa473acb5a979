// The worker: the word index at start and the runner map on request, handed to the window
// thread whole; a data set that cannot be read comes back as the error box's message.
#include "viewer/background_work.h"

#include <gtest/gtest.h>
#include <filesystem>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "data/runner_map_job.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"

namespace stalvo::viewer {
namespace {

// Stands in for the shell's posted event: counts wake-ups, and lets the test wait for one.
class CountingWake final : public Wake {
  public:
    void WakeWindowThread() override {
        std::lock_guard lock(mutex_);
        ++wakes_;
        woken_.notify_all();
    }
    // Collects until `done` holds or ten seconds have passed.
    template <typename Done>
    bool CollectUntil(BackgroundWork& work, Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            work.Collect();
            if (done()) {
                return true;
            }
            std::unique_lock lock(mutex_);
            const int seen = wakes_;
            if (!woken_.wait_until(lock, deadline, [&] { return wakes_ != seen; })) {
                return false;
            }
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
};

TEST(BackgroundWorkTest, TheWordIndexAndTheRunnerMapArriveWhole) {
    test::ScratchFolder folder("stalvo-work");
    const std::string data = folder.Sub("Data");
    datatool::BuildDataSetFromFile(std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/runners.json",
                                   data);
    CountingWake wake;
    BackgroundWork work(data, folder / "Runners.map", wake);
    EXPECT_EQ(work.words(), nullptr);
    EXPECT_EQ(work.runnerMap(), nullptr);
    work.StartWordIndex();
    ASSERT_TRUE(wake.CollectUntil(work, [&] { return work.words() != nullptr; }));
    // Its file kept beside the runner map, and found there by the next start.
    EXPECT_TRUE(work.words()->made());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Words.idx"));
    {
        BackgroundWork again(data, folder / "Runners.map", wake);
        again.StartWordIndex();
        ASSERT_TRUE(wake.CollectUntil(again, [&] { return again.words() != nullptr; }));
        EXPECT_FALSE(again.words()->made());
        EXPECT_EQ(again.words()->entryCount(), work.words()->entryCount());
    }

    const DataSetStamps stamps = StampsOfDataSet(platform::DiskFiles(), data);
    const DayNumber today = DateToDayNumber({2018, 12, 31});
    work.RequestRunnerMap(today, stamps);
    EXPECT_TRUE(work.runnerBusy());
    ASSERT_TRUE(wake.CollectUntil(work, [&] { return !work.runnerBusy(); }));
    ASSERT_NE(work.runnerMap(), nullptr);
    EXPECT_EQ(work.runnerStamps(), stamps);
    EXPECT_EQ(work.runnerMap()->Jockey(1).whole.starts, 7u);
    EXPECT_FALSE(work.TakeRunnerError().has_value());
    // Asked again for the same files and day: nothing to do.
    work.RequestRunnerMap(today, stamps);
    EXPECT_FALSE(work.runnerBusy());
}

TEST(BackgroundWorkTest, AMissingDataSetIsAnErrorAndNoMap) {
    test::ScratchFolder folder("stalvo-work");
    CountingWake wake;
    BackgroundWork work(folder / "NoData" + "/", folder / "Runners.map", wake);
    work.RequestRunnerMap(100, {});
    ASSERT_TRUE(wake.CollectUntil(work, [&] { return !work.runnerBusy(); }));
    EXPECT_EQ(work.runnerMap(), nullptr);
    const auto error = work.TakeRunnerError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->text, "Invalid filename.");
    EXPECT_FALSE(work.TakeRunnerError().has_value());
}

}  // namespace
}  // namespace stalvo::viewer
