// Texts that both programs, or a program and the other's logic, show or write.
#pragma once

namespace stalvo {

// The programs' names: the title of every box they show (on both systems, whatever the program's
// file is called), the program a box's copy on the standard error stream names, the class of the
// Qt programs' windows.
inline constexpr char kViewerName[] = "Stalvo32";
inline constexpr char kLauncherName[] = "Stalvo16";

// The desktop shortcuts' titles: the launcher writes both, the viewer its own.
inline constexpr char kLauncherShortcutTitle[] = "Quillmere STALVO-16";
inline constexpr char kViewerShortcutTitle[] = "Quillmere STALVO-32";
// The caption of both programs' splash windows.
inline constexpr char kSplashCaption[] = "    initializing...";

}  // namespace stalvo
