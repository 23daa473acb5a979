// What the tests need of the system, on Linux and on Windows alike: a fresh folder of their
// own, environment values set and removed, and whether they run with the rights of root.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace stalvo::test {

// A new, empty folder under the temp folder whose name begins with `stem`; no other run of any
// test gets the same one.
inline std::filesystem::path MakeFreshTempFolder(const std::string& stem) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / (stem + std::to_string(random() % 1000000000));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            return candidate;
        }
    }
    throw std::runtime_error("no fresh folder under " + base.string());
}

// Sets the environment value `name`, or removes it with nullopt, for this process and what it
// starts.
inline void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable, as Windows has no empty ones.
    ::_putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
#endif
}

// Root reads files whatever their permissions say, so a test of a refused read cannot run as
// root. Windows has no such user here.
inline bool RunningAsRoot() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

}  // namespace stalvo::test
