#include "common/environ.h"

#include "common/platform/platform.h"
#include "common/platform/system_names.h"

namespace stalvo {

namespace {

// A value that does not fit is treated as unset (see kEnvironValueCapacity).
std::string ValueOf(const EnvironmentLookup& lookup, const char* name) {
    std::optional<std::string> value = lookup(name);
    if (!value || value->size() > kEnvironValueCapacity) {
        return std::string();
    }
    return std::move(*value);
}

}  // namespace

EnvironS ReadEnvironS(const EnvironmentLookup& lookup) {
    EnvironS values;
    values.HomeDrive = ValueOf(lookup, "HOMEDRIVE");
    values.HomePath = ValueOf(lookup, "HOMEPATH");
    values.UserName = ValueOf(lookup, "USERNAME");
    values.UserProfile = ValueOf(lookup, "USERPROFILE");
    // Linux sets no "USERPROFILE"; the home folder is the profile folder there. (Windows reports
    // an empty value as unset, so an empty one counts as unset here too.)
    if (kHomeIsProfile && values.UserProfile.empty()) {
        values.UserProfile = ValueOf(lookup, "HOME");
    }
    return values;
}

const EnvironS& Environment() {
    static const EnvironS values =
        ReadEnvironS([](const char* name) { return platform::EnvironmentValue(name); });
    return values;
}

bool QueryWow64() {
    return platform::QueryWow64();
}

bool IsWin64() {
    static const bool isWin64 = QueryWow64();
    return isWin64;
}

}  // namespace stalvo
