// What the viewer takes from its surroundings: the profile folder, its own path, the shortcut
// writer, the clock and the folder the save and print dialogs offer. The program fills it from the
// process; tests fill it as they need.
#pragma once

#include <functional>
#include <string>

#include "common/day_number.h"
#include "common/program_texts.h"

namespace stalvo::viewer {

inline constexpr char kInstanceMutexName[] = "!Stalvo32@@@";
inline constexpr char kSecondInstanceMessage[] =
    "Whoa!  Only one instance of Stalvo32.EXE at a time.";

struct ViewerSetup {
    std::string profile;  // `UserProfile`
    std::string ownPath;  // the running program file
    std::function<void(const std::string& target, const std::string& title)> createShortcut;
    std::function<CalendarDate()> today;
    std::string documentsFolder;  // the user's documents folder; empty: none known
};

// The setup of this process: the environment read at start, /proc/self/exe, the platform's
// shortcut and the local calendar.
ViewerSetup ProcessSetup();

}  // namespace stalvo::viewer
