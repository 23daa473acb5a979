// The Qt test programs' home when they are started by hand. ctest gives every test a home of its
// own below the build folder (cmake/StalvoTestHome.cmake, which sets STALVO_TEST_HOME); a test
// program started otherwise takes a fresh one in the temporary folder for its run, removed at
// its end, so that no test reads or writes the user's own home, config or documents folders.
// Call it before the application object is made; once is enough.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace stalvo::test {

inline void UseOwnHomeOutsideCtest() {
    static std::string home;
    if (!home.empty() || std::getenv("STALVO_TEST_HOME") != nullptr) {
        return;
    }
    std::error_code error;
    home = (std::filesystem::temp_directory_path(error) / "stalvo-home-XXXXXX").string();
    if (error || ::mkdtemp(home.data()) == nullptr) {
        std::perror("no home folder for the test");
        std::abort();
    }
    const std::string runtime = home + "/run";
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("USERPROFILE");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    });
}

}  // namespace stalvo::test
