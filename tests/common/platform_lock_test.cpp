// The single-instance lock: waits with a deadline, is released by a holder that dies, and is
// never taken through a link or from another user.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/platform/platform.h"
#include "tests/common/platform_test_support.h"

namespace stalvo::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::ScratchFolder;

constexpr const char* kName = "!Stalvo@@@";

long MillisecondsSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class InstanceLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::chmod(runtime_.folder().c_str(), 0700);
        environment_.Set("XDG_RUNTIME_DIR", runtime_.folder().string());
        environment_.Set("TMPDIR", temp_.folder().string());
    }
    std::string LockFile() const { return runtime_ / (std::string(kName) + ".lock"); }

    ScratchFolder runtime_;
    ScratchFolder temp_;
    test::ScopedEnvironment environment_;
};

// A child process that takes the lock (in `profileFolder` too, with the environment changed
// by `environment` first), reports through a pipe, then waits to be told to end (a byte on the
// second pipe) or to be killed.
class Holder {
  public:
    explicit Holder(const std::string& profileFolder = {},
                    const std::function<void()>& environment = {}) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            if (environment) {
                environment();
            }
            auto lock = AcquireInstanceLock(kName, 0, nullptr, profileFolder);
            const char held = lock ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            char byte;
            (void)!::read(release[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        releaseFd_ = release[1];
        char held = 'n';
        (void)!::read(ready[0], &held, 1);
        ::close(ready[0]);
        held_ = held == 'y';
    }
    ~Holder() {
        ::close(releaseFd_);
        Reap();
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool held() const { return held_; }
    void Release() {
        const char byte = 0;
        (void)!::write(releaseFd_, &byte, 1);
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Reap();
    }

  private:
    void Reap() {
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool held_ = false;
};

TEST_F(InstanceLockTest, SecondHolderWaitsAtMostTheTimeoutThenTheReleasedLockIsFree) {
    auto first = AcquireInstanceLock(kName, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fs::exists(LockFile()));
    EXPECT_EQ(fs::status(LockFile()).permissions() & fs::perms::all, fs::perms(0600));

    const auto start = Clock::now();
    EXPECT_EQ(AcquireInstanceLock(kName, 300), nullptr);
    EXPECT_GE(MillisecondsSince(start), 300);
    EXPECT_EQ(AcquireInstanceLock(kName, 0), nullptr);
    // Another name is another lock: the viewer's and the launcher's do not block each other.
    EXPECT_NE(AcquireInstanceLock("!Stalvo32@@@", 0), nullptr);

    first.reset();
    EXPECT_NE(AcquireInstanceLock(kName, 0), nullptr);
}

TEST_F(InstanceLockTest, OtherProcessHoldsItUntilItDies) {
    Holder holder;
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(AcquireInstanceLock(kName, 200), nullptr);
    holder.Kill();
    EXPECT_NE(AcquireInstanceLock(kName, 0), nullptr);
}

TEST_F(InstanceLockTest, WaiterGoesOnWhenTheHolderEndsWithinTheWait) {
    Holder holder;
    ASSERT_TRUE(holder.held());
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holder.Release();
    });
    const auto start = Clock::now();
    auto lock = AcquireInstanceLock(kName, 10000);
    releaser.join();
    EXPECT_NE(lock, nullptr);
    EXPECT_LT(MillisecondsSince(start), 10000);
}

// A lock file that is no plain file of this user's is neither followed nor used, and the start
// does not go on unguarded: no lock, and the reason.
TEST_F(InstanceLockTest, LinkAtTheLockFileIsNotFollowedAndNoLockIsTaken) {
    const std::string target = temp_ / "elsewhere";
    fs::create_symlink(target, LockFile());
    std::string why;
    EXPECT_EQ(AcquireInstanceLock(kName, 0, &why), nullptr);
    EXPECT_EQ(why, "the lock file " + LockFile() + " is not a plain file of this user's");
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(InstanceLockTest, LockFileOfAnotherUserIsNotTaken) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user";
    }
    test::WriteText(LockFile(), "");
    ASSERT_EQ(::chown(LockFile().c_str(), 4242, 4242), 0);
    ::chmod(LockFile().c_str(), 0666);
    std::string why;
    EXPECT_EQ(AcquireInstanceLock(kName, 0, &why), nullptr);
    EXPECT_NE(why, "");
    struct stat info {};
    ASSERT_EQ(::stat(LockFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_mode & 0777, 0666u);
}

TEST_F(InstanceLockTest, OpenRuntimeFolderGivesWayToAPrivateTempFolder) {
    ::chmod(runtime_.folder().c_str(), 0777);
    auto lock = AcquireInstanceLock(kName, 0);
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(fs::exists(LockFile()));
    const std::string own = temp_ / ("stalvo-" + std::to_string(::geteuid()));
    EXPECT_TRUE(fs::exists(own + "/" + kName + ".lock"));
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms(0700));
    EXPECT_EQ(AcquireInstanceLock(kName, 0), nullptr);
}

// A "stalvo-<uid>" that someone else made, left open or replaced by a link is passed over for
// the next private one, "stalvo-<uid>-1": two instances still meet there, and nothing is made
// in the untrusted one.
TEST_F(InstanceLockTest, TempFolderThatIsNotPrivateGivesWayToTheNextPrivateOne) {
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    const std::string own = temp_ / ("stalvo-" + std::to_string(::geteuid()));
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"open to others",
         [&] {
             fs::create_directory(own);
             ::chmod(own.c_str(), 0777);
         }},
        {"readable by others",
         [&] {
             fs::create_directory(own);
             ::chmod(own.c_str(), 0755);
         }},
        {"a link to a folder",
         [&] {
             fs::create_directory(temp_ / "real");
             ::chmod((temp_ / "real").c_str(), 0700);
             fs::create_directory_symlink(temp_ / "real", own);
         }},
        {"a file", [&] { test::WriteText(own, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(own);
        fs::remove_all(own + "-1");
        fs::remove_all(temp_ / "real");
        c.make();
        auto lock = AcquireInstanceLock(kName, 0);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(AcquireInstanceLock(kName, 0), nullptr);  // the second instance is refused
        EXPECT_FALSE(fs::exists(own + "/" + kName + ".lock"));
        EXPECT_FALSE(fs::exists(temp_ / ("real/" + std::string(kName) + ".lock")));
        EXPECT_TRUE(fs::exists(own + "-1/" + kName + ".lock"));
        EXPECT_EQ(fs::symlink_status(own + "-1").permissions() & fs::perms::all, fs::perms(0700));
    }
}

// When no private folder can be had at all, there is no lock and the reason says so.
TEST_F(InstanceLockTest, NoPrivateFolderAtAllIsNoLockWithItsReason) {
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    environment_.Set("TMPDIR", temp_ / "missing/deeper");
    std::string why;
    EXPECT_EQ(AcquireInstanceLock(kName, 0, &why), nullptr);
    EXPECT_NE(why.find("no private folder could be made for it: " + (temp_ / "missing/deeper") +
                       "/stalvo-"),
              std::string::npos)
        << why;
}

// Two starts on one profile meet in its folder whatever their environment says of the runtime
// and temp folders (a desktop session and a terminal with a reduced environment): the second
// is refused while the first runs, and goes on once it has ended. Another profile is another
// lock there.
TEST_F(InstanceLockTest, TwoStartsOnOneProfileMeetWhateverTheirEnvironment) {
    ScratchFolder profile;
    ScratchFolder otherTemp;
    const struct {
        const char* what;
        std::function<void()> first;
        std::function<void()> second;
    } cases[] = {
        {"one with a runtime folder, one without", [] {}, [&] { ::unsetenv("XDG_RUNTIME_DIR"); }},
        {"two temp folders, no runtime folder", [&] { ::unsetenv("XDG_RUNTIME_DIR"); },
         [&] {
             ::unsetenv("XDG_RUNTIME_DIR");
             ::setenv("TMPDIR", otherTemp.folder().c_str(), 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Holder first(profile.folder().string(), c.first);
        ASSERT_TRUE(first.held());
        {
            Holder second(profile.folder().string(), c.second);
            EXPECT_FALSE(second.held());
            Holder elsewhere((profile / "other").c_str(), c.second);
            EXPECT_TRUE(elsewhere.held());  // a missing profile folder holds no lock
        }
        {
            // Without the profile's folder the two never met.
            Holder unguarded({}, c.second);
            EXPECT_TRUE(unguarded.held());
        }
        first.Kill();
        Holder after(profile.folder().string(), c.second);
        EXPECT_TRUE(after.held());
    }
    EXPECT_TRUE(fs::exists(profile / ("." + std::string(kName) + ".lock")));
}

// The lock file in the profile's folder is never taken through a link either; a profile folder
// that cannot be written holds no lock, and the start goes on with the runtime folder's.
TEST_F(InstanceLockTest, TheProfilesLockFileIsNoLinkAndAReadOnlyProfileHoldsNone) {
    ScratchFolder profile;
    const std::string file = profile / ("." + std::string(kName) + ".lock");
    fs::create_symlink(temp_ / "elsewhere", file);
    std::string why;
    EXPECT_EQ(AcquireInstanceLock(kName, 0, &why, profile.folder().string()), nullptr);
    EXPECT_EQ(why, "the lock file " + file + " is not a plain file of this user's");
    EXPECT_FALSE(fs::exists(temp_ / "elsewhere"));
    fs::remove(file);

    if (::geteuid() != 0) {
        ::chmod(profile.folder().c_str(), 0500);
        auto lock = AcquireInstanceLock(kName, 0, nullptr, profile.folder().string());
        EXPECT_NE(lock, nullptr);
        EXPECT_EQ(AcquireInstanceLock(kName, 0), nullptr);
        ::chmod(profile.folder().c_str(), 0700);
    }
}

// Every spare folder the message names is tried, the last one too.
TEST_F(InstanceLockTest, EverySpareFolderIsTriedTheLastOneToo) {
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    const std::string base = temp_ / ("stalvo-" + std::to_string(::geteuid()));
    test::WriteText(base, "");
    for (int spare = 1; spare < 100; ++spare) {
        test::WriteText(base + "-" + std::to_string(spare), "");
    }
    auto lock = AcquireInstanceLock(kName, 0);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(fs::exists(base + "-100/" + kName + ".lock"));
    lock.reset();

    fs::remove_all(base + "-100");
    test::WriteText(base + "-100", "");
    fs::remove_all(base + "-101");
    std::string why;
    EXPECT_EQ(AcquireInstanceLock(kName, 0, &why), nullptr);
    EXPECT_NE(why.find(base + " and the 100 after it"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(base + "-101"));
}

}  // namespace
}  // namespace stalvo::platform
