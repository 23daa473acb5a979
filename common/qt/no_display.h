// A Qt program started where no window can be opened (no display, one that cannot be reached, a
// platform plugin that does not start) ends with one line on standard error and exit code 1,
// instead of the toolkit's abort with its list of plugins.
#pragma once

namespace stalvo::qt {

inline constexpr int kExitNoDisplay = 1;

// Call first thing in main(), before any application object exists. `program` names the
// program in the line ("Stalvo32").
void EndQuietlyWithoutDisplay(const char* program);

}  // namespace stalvo::qt
