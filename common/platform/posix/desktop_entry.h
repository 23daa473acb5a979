// The freedesktop launcher file that stands for a desktop shortcut on Linux.
#pragma once

#include <optional>
#include <string>

namespace stalvo::platform {

// The launcher file's text for `target` under `title`: Type, Name, for the viewer and the
// launcher their Comment and Icon, Exec (the target quoted and
// escaped so that it is read back as exactly one argument, run through env when its path holds
// a %, which GLib would not load otherwise) and Path (the target's folder, with
// its closing separator). nullopt when it cannot be written safely: a target that is not an
// absolute path, a target or title that is not UTF-8 or holds a control character (a line
// break would start a key of its own), or a title that is no plain file name.
std::optional<std::string> DesktopEntryText(const std::string& target, const std::string& title);

// The desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs (in $XDG_CONFIG_HOME, else
// ~/.config), else ~/Desktop. Empty when the folder does not exist or is the home folder itself.
std::string DesktopFolder();

}  // namespace stalvo::platform
