// Paths handed to the system's wide calls. The programs hold paths as 8-bit strings of the
// system's code page; a path of MAX_PATH characters or more is given the "\\?\" form, which
// the ANSI calls do not take, so that a deep data or exec folder opens like a short one.
#pragma once

#include <string>

namespace stalvo::platform {

// `path` in UTF-16 from the code page; made absolute and given "\\?\" ("\\?\UNC\" for a
// share) when it is MAX_PATH characters or longer.
std::wstring SystemPath(const std::string& path);

}  // namespace stalvo::platform
