// Whether a standard stream goes to a terminal, the way `ls --color=auto` decides.
#pragma once

#include <cstdio>

namespace stalvo::cli {

bool IsTerminal(std::FILE* stream);

}  // namespace stalvo::cli
