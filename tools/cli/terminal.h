// Whether a standard stream goes to a terminal, the way `ls --color=auto` decides.
#pragma once

#include <cstdio>

namespace stalvo::cli {

bool IsTerminal(std::FILE* stream);

// Makes a console take UTF-8 output (a Windows console shows its own code page otherwise);
// nothing where terminals take UTF-8 as they are.
void UseUtf8Console();

}  // namespace stalvo::cli
