// How a desktop tells a program's windows apart and finds their menu entry: the window icon,
// the class the windows carry (WM_CLASS on X11, which the entry's StartupWMClass names) and the
// entry's own name (the Wayland app id). Both Qt programs take theirs once the application
// object exists.
#pragma once

#include "common/program_texts.h"

namespace stalvo::qt {

struct ProgramIdentity {
    // The application name, and so the class of every window ("Stalvo32").
    const char* name;
    // The installed desktop entry, without ".desktop" ("com.quillmere.Stalvo").
    const char* desktopEntry;
    // The icon: by this name from the icon theme, else the drawing built into the program
    // (":/icons/<icon>-<size>.png").
    const char* icon;
};

inline constexpr ProgramIdentity kViewerIdentity{kViewerName, STALVO_APP_ID, "stalvo32"};
inline constexpr ProgramIdentity kLauncherIdentity{kLauncherName, STALVO_APP_ID ".Launcher",
                                                   "stalvo16"};

// Gives the application object (made already) the program's name, desktop entry and icon.
void TakeIdentity(const ProgramIdentity& identity);

}  // namespace stalvo::qt
