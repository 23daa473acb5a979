// The user's environment, read once when the program starts.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace stalvo {

// Values longer than this do not fit the 256-character buffer they are read through; such a
// value is treated as unset rather than cut, so a cut path never names some other folder.
inline constexpr std::size_t kEnvironValueCapacity = 255;

struct EnvironS {
    std::string HomeDrive;
    std::string HomePath;
    std::string UserName;
    std::string UserProfile;
};

// Looks a variable up; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Reads "HOMEDRIVE", "HOMEPATH", "USERNAME", "USERPROFILE" in that order through `lookup`.
// On Linux the profile folder falls back to "HOME" when "USERPROFILE" is not set.
EnvironS ReadEnvironS(const EnvironmentLookup& lookup);

// The values of this process, read on first use (before any window) and never changed.
const EnvironS& Environment();

// True when Windows (or, on Linux, the build) is 64-bit; computed once.
bool QueryWow64();
bool IsWin64();

}  // namespace stalvo
