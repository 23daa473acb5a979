// The viewer's start: one instance, the splash, the windows in their order, the message loop.
#pragma once

namespace stalvo::viewer {

// The whole program: returns its exit code. Reads no command-line arguments.
int RunViewer();

}  // namespace stalvo::viewer
