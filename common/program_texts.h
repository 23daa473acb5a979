// Texts that both programs, or a program and the other's logic, show or write.
#pragma once

namespace stalvo {

// The desktop shortcuts' titles: the launcher writes both, the viewer its own.
inline constexpr char kLauncherShortcutTitle[] = "Quillmere STALVO-16";
inline constexpr char kViewerShortcutTitle[] = "Quillmere STALVO-32";
// The caption of both programs' splash windows.
inline constexpr char kSplashCaption[] = "    initializing...";

}  // namespace stalvo
